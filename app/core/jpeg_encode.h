#ifndef BANDWISE_JPEG_ENCODE_H
#define BANDWISE_JPEG_ENCODE_H
/* libjpeg reports errors by longjmp; this C function keeps that jump inside
   plain C code, so no C++ destructor is ever jumped over. */
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Compresses `height` rows of packed RGB (3 bytes a pixel, `stride` bytes a
   row). On success returns 0 and a malloc'd buffer the caller frees; on
   failure returns -1 with libjpeg's message in `error`. */
int bw_jpeg_encode_rgb(const unsigned char* rgb, int width, int height, int stride, int quality,
                       unsigned char** out, unsigned long* outSize, char* error, size_t errorSize);

#ifdef __cplusplus
}
#endif
#endif
