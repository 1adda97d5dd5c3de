#ifndef BANDWISE_JPEG_DECODE_H
#define BANDWISE_JPEG_DECODE_H
/* JPEG decoding through libjpeg. libjpeg reports errors by longjmp; every
   function here sets its own jump target, so the jump never leaves plain C
   code and never passes over a C++ destructor. */
#include <stddef.h>
#include <stdio.h>
#ifdef __cplusplus
extern "C" {
#endif

typedef struct bw_jpeg_decoder bw_jpeg_decoder;

typedef struct {
    int max_side;         /* widest or tallest picture accepted */
    long long max_pixels; /* largest width x height accepted */
    int max_scans;        /* most scans a (progressive) file may hold */
    long max_work_memory; /* libjpeg's own working memory, in bytes */
} bw_jpeg_limits;

typedef struct {
    int width;
    int height;
    int bits_per_pixel; /* 8 greyscale, 24 colour, 32 CMYK or YCCK */
} bw_jpeg_info;

/* Reads the header from an open file or from memory (`file` NULL). On
   failure returns NULL with the reason in `error`. */
bw_jpeg_decoder* bw_jpeg_open(FILE* file, const unsigned char* data, size_t size,
                              const bw_jpeg_limits* limits, bw_jpeg_info* info, char* error,
                              size_t error_size);

/* Decodes the pixels as 4-byte B, G, R, 0xFF into `pixels` (`stride` bytes a
   row, room for the whole picture). Rows the file does not hold are left as
   libjpeg fills them. Returns 0 for a whole picture, 1 when the data ended
   early or was damaged (the picture is shown as far as it decodes), -1 on
   failure with the reason in `error`. */
int bw_jpeg_read(bw_jpeg_decoder* decoder, unsigned char* pixels, size_t stride, char* error,
                 size_t error_size);

void bw_jpeg_close(bw_jpeg_decoder* decoder);

#ifdef __cplusplus
}
#endif
#endif
