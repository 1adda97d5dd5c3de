#ifndef BANDWISE_TEST_JPEG_FIXTURE_H
#define BANDWISE_TEST_JPEG_FIXTURE_H
/* Writes JPEG test files of every colour kind the loader reads. */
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

/* progressive: 0 baseline, 1 libjpeg's standard progression, 2 one scan per
   AC coefficient and component (190 scans). Returns a malloc'd file the
   caller frees, or NULL. */
unsigned char* bw_fixture_jpeg(const unsigned char* pixels, int width, int height, int kind,
                               int progressive, unsigned long* size);

#ifdef __cplusplus
}
#endif
#endif
