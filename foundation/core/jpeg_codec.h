#ifndef BANDWISE_JPEG_CODEC_H
#define BANDWISE_JPEG_CODEC_H
/* JPEG through libjpeg. libjpeg reports errors by longjmp; every function
   here sets its own jump target, so the jump never leaves plain C code and
   never passes over a C++ destructor. Every failure comes back as -1 (or
   NULL) with a message; the caller turns it into its one error type. */
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

/* ---- writing ------------------------------------------------------------ */

typedef struct bw_jpeg_encoder bw_jpeg_encoder;

/* Where the file goes: called with each piece of it in order; returns 0, or
   an errno value, which ends the encoding with that system error. */
typedef int (*bw_jpeg_sink)(void* context, const unsigned char* data, size_t size);

/* Starts a `width` x `height` file of the given quality, written through
   `sink` as it is compressed, so that only the rows given are ever held. On
   failure returns NULL with the reason in `error`. */
bw_jpeg_encoder* bw_jpeg_encoder_open(int width, int height, int quality, bw_jpeg_sink sink,
                                      void* context, char* error, size_t error_size);

/* Compresses the next `count` rows of 4-byte B, G, R, X pixels (`stride`
   bytes a row); after the last row the file is completed. Returns 0, or -1
   with the reason in `error` (the system's, when the sink failed). */
int bw_jpeg_encoder_write(bw_jpeg_encoder* encoder, const unsigned char* pixels, size_t stride,
                          int count, char* error, size_t error_size);

void bw_jpeg_encoder_close(bw_jpeg_encoder* encoder);

/* ---- reading ------------------------------------------------------------ */

typedef struct bw_jpeg_decoder bw_jpeg_decoder;

typedef struct {
    int width;
    int height;
    int bits_per_pixel;        /* 8 greyscale, 24 colour, 32 CMYK or YCCK */
    int arithmetic;            /* arithmetic coding rather than Huffman */
    int progressive;           /* a progressive file */
    int multi_scan;            /* more than one scan: decoded through whole-picture buffers */
    long long blocks;          /* 8 x 8 blocks of all components together */
    long long scan_data_start; /* file offset of the first scan's coded data */
    int components;            /* and for each: */
    int component_id[4];       /* its identifier in scan headers */
    long long component_blocks[4];
    long long first_scan_blocks; /* blocks the first scan covers */
} bw_jpeg_info;

typedef struct {
    int max_scans;        /* most scans a file may hold */
    int max_scan_passes;  /* most blocks all scans together decode, in passes over the picture */
    long max_work_memory; /* libjpeg's own whole-picture buffers, in bytes */
} bw_jpeg_limits;

/* Reads the header of the open file `fd` (read with pread only, never past
   `file_size`). On failure returns NULL with the reason in `error`. */
bw_jpeg_decoder* bw_jpeg_open(int fd, long long file_size, bw_jpeg_info* info, char* error,
                              size_t error_size);

/* Starts decoding within `limits`. A file of several scans is read to its
   end here, into libjpeg's whole-picture buffers, before any pixel is asked
   for: the scans and passes are counted as libjpeg reads them, and the
   decode stops with -1 and the reason in `error` once either passes its
   limit. Returns 0 when the pixels can be read. */
int bw_jpeg_start(bw_jpeg_decoder* decoder, const bw_jpeg_limits* limits, char* error,
                  size_t error_size);

/* Before bw_jpeg_start: decodes the picture at 1/`reduction` of its size
   (2, 4 or 8; anything else is the whole size), each side rounded up. The
   limits still hold for the picture the file claims. */
void bw_jpeg_reduce(bw_jpeg_decoder* decoder, int reduction);

/* After bw_jpeg_start: the size of the pixels bw_jpeg_read gives. */
void bw_jpeg_output_size(const bw_jpeg_decoder* decoder, int* width, int* height);

/* After bw_jpeg_start: decodes the next `count` rows (no more than are
   left) as 4-byte B, G, R, 0xFF into `pixels` (`stride` bytes a row), so a
   picture can be read whole or a strip at a time, top to bottom. Returns 0
   while the data is whole, 1 once it ended early or was damaged (the picture
   is shown as far as it decodes), -1 on failure with the reason in `error`. */
int bw_jpeg_read(bw_jpeg_decoder* decoder, unsigned char* pixels, size_t stride, int count,
                 char* error, size_t error_size);

void bw_jpeg_close(bw_jpeg_decoder* decoder);

#ifdef __cplusplus
}
#endif
#endif
