#ifndef BANDWISE_TEST_JPEG_FIXTURE_H
#define BANDWISE_TEST_JPEG_FIXTURE_H
/* Writes JPEG test files of every colour kind and coding the loader reads. */
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

enum bw_fixture_kind {
    bw_fixture_rgb,        /* 3 bytes a pixel in, YCbCr file */
    bw_fixture_gray,       /* 1 byte a pixel in */
    bw_fixture_cmyk_adobe, /* 4 bytes a pixel in (inverted, as Adobe stores it), CMYK file */
    bw_fixture_ycck_adobe, /* the same, stored as YCCK */
    bw_fixture_cmyk_plain  /* 4 bytes a pixel in (0 = no ink), no Adobe marker */
};

typedef struct {
    int progressive;    /* 0 sequential, 1 libjpeg's standard progression, 2 one scan per AC
                           coefficient and component (190 scans for colour) */
    int optimize;       /* Huffman tables made for the picture */
    int arithmetic;     /* arithmetic coding */
    int restart_rows;   /* a restart marker every so many MCU rows, 0 none */
    int h_samp, v_samp; /* the first component's sampling factors (others 1 x 1); 0 for
                           libjpeg's default */
    int one_row;        /* `pixels` holds one row, used for every row */
} bw_fixture_options;

/* Returns a malloc'd file the caller frees, or NULL. */
unsigned char* bw_fixture_jpeg(const unsigned char* pixels, int width, int height, int kind,
                               const bw_fixture_options* options, unsigned long* size);

#ifdef __cplusplus
}
#endif
#endif
