#include "foundation/core/jpeg_codec.h"

#include <errno.h>
#include <setjmp.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* jpeglib.h uses FILE and size_t from the headers above. */
#include <jerror.h>
#include <jpeglib.h>

/* ---- the one error handler ---------------------------------------------- */

struct bw_error {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 128];
    long max_work_memory; /* reading: the cap given to libjpeg, for its message */
    int read_errno;       /* reading: the system's error of a failed read */
    int own_message;      /* the message is ours (bw_fail), not libjpeg's */
};

static void bw_error_exit(j_common_ptr info) {
    struct bw_error* err = (struct bw_error*)info->err;
    if (err->read_errno)
        snprintf(err->message, sizeof err->message, "reading it failed: %s",
                 strerror(err->read_errno));
    else if (err->max_work_memory > 0 && (err->pub.msg_code == JERR_NO_BACKING_STORE ||
                                          err->pub.msg_code == JERR_OUT_OF_MEMORY))
        snprintf(err->message, sizeof err->message,
                 "decoding it needs more working memory than the %ld MB allowed",
                 err->max_work_memory >> 20);
    else
        (*info->err->format_message)(info, err->message);
    longjmp(err->jump, 1);
}

/* Ends the current call with a message of our own. */
static void bw_fail(struct bw_error* err, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(err->message, sizeof err->message, format, args);
    va_end(args);
    err->own_message = 1;
    longjmp(err->jump, 1);
}

/* Warnings (damaged data, early end) only count; the picture is still shown. */
static void bw_emit_message(j_common_ptr info, int level) {
    if (level < 0) info->err->num_warnings++;
}

static void bw_output_message(j_common_ptr info) {
    (void)info;
}

static struct jpeg_error_mgr* bw_init_error(struct bw_error* err) {
    memset(err, 0, sizeof *err);
    jpeg_std_error(&err->pub);
    err->pub.error_exit = bw_error_exit;
    err->pub.emit_message = bw_emit_message;
    err->pub.output_message = bw_output_message;
    return &err->pub;
}

static void bw_copy_message(const char* message, char* error, size_t error_size) {
    if (error && error_size) snprintf(error, error_size, "%s", message);
}

/* ---- writing ------------------------------------------------------------ */

#define BW_OUTPUT_BUFFER 65536

/* The compressor comes first, so libjpeg's callbacks can reach the rest. */
struct bw_jpeg_encoder {
    struct jpeg_compress_struct cinfo;
    struct bw_error err;
    struct jpeg_destination_mgr dest;
    bw_jpeg_sink sink;
    void* context;
    int created;
    int finished;
    unsigned char buffer[BW_OUTPUT_BUFFER];
};

static void bw_init_destination(j_compress_ptr cinfo) {
    bw_jpeg_encoder* e = (bw_jpeg_encoder*)cinfo;
    e->dest.next_output_byte = e->buffer;
    e->dest.free_in_buffer = sizeof e->buffer;
}

static void bw_flush(bw_jpeg_encoder* e, size_t size) {
    const int failed = size ? e->sink(e->context, e->buffer, size) : 0;
    if (failed) bw_fail(&e->err, "%s", strerror(failed));
    bw_init_destination(&e->cinfo);
}

/* libjpeg hands over a full buffer, whatever free_in_buffer says. */
static boolean bw_empty_output_buffer(j_compress_ptr cinfo) {
    bw_flush((bw_jpeg_encoder*)cinfo, BW_OUTPUT_BUFFER);
    return TRUE;
}

static void bw_term_destination(j_compress_ptr cinfo) {
    bw_jpeg_encoder* e = (bw_jpeg_encoder*)cinfo;
    bw_flush(e, sizeof e->buffer - e->dest.free_in_buffer);
}

/* Creates and starts the compressor; returns 0, or -1 with the reason in e->err. */
static int bw_start_encoder(bw_jpeg_encoder* e, int width, int height, int quality) {
    if (setjmp(e->err.jump)) return -1;
    jpeg_create_compress(&e->cinfo);
    e->created = 1;
    e->cinfo.dest = &e->dest;
    e->cinfo.image_width = (JDIMENSION)width;
    e->cinfo.image_height = (JDIMENSION)height;
    e->cinfo.input_components = 4;
    e->cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e->cinfo);
    jpeg_set_quality(&e->cinfo, quality, TRUE);
    jpeg_start_compress(&e->cinfo, TRUE);
    return 0;
}

bw_jpeg_encoder* bw_jpeg_encoder_open(int width, int height, int quality, bw_jpeg_sink sink,
                                      void* context, char* error, size_t error_size) {
    bw_jpeg_encoder* e = (bw_jpeg_encoder*)calloc(1, sizeof *e);
    if (!e) {
        bw_copy_message(strerror(ENOMEM), error, error_size);
        return NULL;
    }
    e->cinfo.err = bw_init_error(&e->err);
    e->sink = sink;
    e->context = context;
    e->dest.init_destination = bw_init_destination;
    e->dest.empty_output_buffer = bw_empty_output_buffer;
    e->dest.term_destination = bw_term_destination;
    if (bw_start_encoder(e, width, height, quality) != 0) {
        bw_copy_message(e->err.message, error, error_size);
        bw_jpeg_encoder_close(e);
        return NULL;
    }
    return e;
}

int bw_jpeg_encoder_write(bw_jpeg_encoder* e, const unsigned char* pixels, size_t stride, int count,
                          char* error, size_t error_size) {
    if (setjmp(e->err.jump)) {
        bw_copy_message(e->err.message, error, error_size);
        return -1;
    }
    for (int i = 0; i < count && e->cinfo.next_scanline < e->cinfo.image_height; ++i) {
        JSAMPROW row = (JSAMPROW)(pixels + (size_t)i * stride);
        jpeg_write_scanlines(&e->cinfo, &row, 1);
    }
    if (e->cinfo.next_scanline == e->cinfo.image_height && !e->finished) {
        e->finished = 1;
        jpeg_finish_compress(&e->cinfo); /* the last piece goes to the sink */
    }
    return 0;
}

void bw_jpeg_encoder_close(bw_jpeg_encoder* e) {
    if (!e) return;
    if (e->created) jpeg_destroy_compress(&e->cinfo);
    free(e);
}

/* ---- reading ------------------------------------------------------------ */

#define BW_INPUT_BUFFER 65536

/* Reads the file with pread in pieces, never past the size it had when it
   was opened: a file that grows is not followed, one that shrinks ends. */
struct bw_source {
    struct jpeg_source_mgr pub;
    int fd;
    long long offset;    /* file offset of the next read */
    long long file_size; /* as it was when opened */
    int hit_eof;
    int starts_as_jpeg; /* the data begins with an SOI marker */
    unsigned char buffer[BW_INPUT_BUFFER];
};

/* The decompressor comes first, so libjpeg's callbacks can reach the rest. */
struct bw_jpeg_decoder {
    struct jpeg_decompress_struct cinfo;
    struct bw_error err;
    struct jpeg_progress_mgr progress;
    struct bw_source src;
    int max_scans;
    int max_scan_passes;
    long long max_block_passes; /* blocks all scans may decode together */
    long long block_passes;     /* blocks of the scans libjpeg has begun */
    long long blocks;           /* of all components: one pass over the picture */
    int counted_scan;           /* the last scan whose blocks are counted */
    int cmyk;
    int inverted_cmyk;
    int created;
    int reduction; /* the picture is decoded at 1/reduction of its size */
};

static const JOCTET bw_fake_eoi[2] = {0xFF, JPEG_EOI};

static void bw_init_source(j_decompress_ptr cinfo) {
    (void)cinfo;
}

/* Like libjpeg's stdio source: at the end of the data a fake EOI marker is
   handed out with a warning, so a cut-off file decodes as far as it goes. */
static boolean bw_fill_input_buffer(j_decompress_ptr cinfo) {
    struct bw_source* src = (struct bw_source*)cinfo->src;
    size_t count = 0;
    if (src->offset < src->file_size) {
        size_t want = sizeof src->buffer;
        ssize_t got;
        if ((long long)want > src->file_size - src->offset)
            want = (size_t)(src->file_size - src->offset);
        do
            got = pread(src->fd, src->buffer, want, (off_t)src->offset);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            ((struct bw_error*)cinfo->err)->read_errno = errno;
            ERREXIT(cinfo, JERR_FILE_READ);
        }
        count = (size_t)got;
    }
    if (count == 0) {
        if (!src->hit_eof) WARNMS(cinfo, JWRN_JPEG_EOF);
        src->hit_eof = 1;
        src->pub.next_input_byte = bw_fake_eoi;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    if (src->offset == 0)
        src->starts_as_jpeg = count >= 2 && src->buffer[0] == 0xFF && src->buffer[1] == 0xD8;
    src->offset += (long long)count;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = count;
    return TRUE;
}

/* Skipped data (large application segments) is not read at all. */
static void bw_skip_input_data(j_decompress_ptr cinfo, long num_bytes) {
    struct bw_source* src = (struct bw_source*)cinfo->src;
    if (num_bytes <= 0) return;
    if ((size_t)num_bytes <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += num_bytes;
        src->pub.bytes_in_buffer -= (size_t)num_bytes;
        return;
    }
    if (src->hit_eof) return; /* only the fake EOI is left; keep it */
    src->offset += num_bytes - (long)src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
}

static void bw_term_source(j_decompress_ptr cinfo) {
    (void)cinfo;
}

/* Each scan of a multi-scan file costs a pass over its part of the picture.
   libjpeg calls this between the steps of its reading, and once after it has
   read each scan's header, before that scan's data: counting the scans it has
   begun is counting what it reads, whatever the markers between them, and
   the decode stops before the first scan beyond either limit. */
static void bw_progress_monitor(j_common_ptr info) {
    struct bw_jpeg_decoder* d = (struct bw_jpeg_decoder*)info;
    const int scan = d->cinfo.input_scan_number;
    if (scan == d->counted_scan) return;
    d->counted_scan = scan;
    if (scan > d->max_scans)
        bw_fail(&d->err, "the file holds more than %d scans, more than any real picture needs",
                d->max_scans);
    for (int c = 0; c < d->cinfo.comps_in_scan; ++c)
        d->block_passes += (long long)d->cinfo.cur_comp_info[c]->width_in_blocks *
                           (long long)d->cinfo.cur_comp_info[c]->height_in_blocks;
    if (d->block_passes > d->max_block_passes)
        bw_fail(&d->err,
                "its scans pass over the picture more than the %d times any real picture needs",
                d->max_scan_passes);
}

/* Reads and checks the header; returns 0, or -1 with the reason in d->err. */
static int bw_read_header(bw_jpeg_decoder* d, bw_jpeg_info* info) {
    if (setjmp(d->err.jump)) {
        if (d->src.hit_eof && d->src.starts_as_jpeg && !d->err.own_message)
            snprintf(d->err.message, sizeof d->err.message, "the file ends before its pixel data");
        return -1;
    }
    jpeg_create_decompress(&d->cinfo);
    d->created = 1;
    d->cinfo.src = &d->src.pub;
    jpeg_read_header(&d->cinfo, TRUE);

    switch (d->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info->bits_per_pixel = 8;
        d->cinfo.out_color_space = JCS_EXT_BGRA;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        info->bits_per_pixel = 24;
        d->cinfo.out_color_space = JCS_EXT_BGRA;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info->bits_per_pixel = 32;
        d->cinfo.out_color_space = JCS_CMYK;
        d->cmyk = 1;
        /* Adobe's applications write CMYK inverted (0 is full ink). */
        d->inverted_cmyk = d->cinfo.saw_Adobe_marker;
        break;
    default:
        bw_fail(&d->err, "its colour format (%d components) is not supported",
                d->cinfo.num_components);
    }
    info->width = (int)d->cinfo.image_width;
    info->height = (int)d->cinfo.image_height;
    info->arithmetic = d->cinfo.arith_code;
    info->progressive = d->cinfo.progressive_mode;
    info->multi_scan = jpeg_has_multiple_scans(&d->cinfo);
    info->blocks = 0;
    d->blocks = 0;
    info->components = d->cinfo.num_components;
    for (int c = 0; c < d->cinfo.num_components; ++c) {
        const jpeg_component_info* component = &d->cinfo.comp_info[c];
        const long long blocks =
            (long long)component->width_in_blocks * (long long)component->height_in_blocks;
        info->blocks += blocks;
        d->blocks += blocks;
        info->component_id[c] = component->component_id;
        info->component_blocks[c] = blocks;
    }
    info->first_scan_blocks = 0;
    for (int c = 0; c < d->cinfo.comps_in_scan; ++c)
        info->first_scan_blocks += (long long)d->cinfo.cur_comp_info[c]->width_in_blocks *
                                   (long long)d->cinfo.cur_comp_info[c]->height_in_blocks;
    info->scan_data_start = d->src.offset - (long long)d->src.pub.bytes_in_buffer;
    if (d->src.hit_eof) info->scan_data_start = d->src.file_size;
    return 0;
}

bw_jpeg_decoder* bw_jpeg_open(int fd, long long file_size, bw_jpeg_info* info, char* error,
                              size_t error_size) {
    bw_jpeg_decoder* d = (bw_jpeg_decoder*)calloc(1, sizeof *d);
    if (!d) {
        bw_copy_message("out of memory", error, error_size);
        return NULL;
    }
    d->cinfo.err = bw_init_error(&d->err);
    d->reduction = 1;
    d->src.fd = fd;
    d->src.file_size = file_size;
    d->src.pub.init_source = bw_init_source;
    d->src.pub.fill_input_buffer = bw_fill_input_buffer;
    d->src.pub.skip_input_data = bw_skip_input_data;
    d->src.pub.resync_to_restart = jpeg_resync_to_restart;
    d->src.pub.term_source = bw_term_source;
    memset(info, 0, sizeof *info);
    if (bw_read_header(d, info) != 0) {
        bw_copy_message(d->err.message, error, error_size);
        bw_jpeg_close(d);
        return NULL;
    }
    return d;
}

static unsigned char bw_ink(unsigned ink, unsigned black) {
    return (unsigned char)((ink * black + 127) / 255);
}

/* CMYK (as libjpeg gives it, one pixel in 4 bytes) to B, G, R, 0xFF in place. */
static void bw_cmyk_to_bgra(unsigned char* row, JDIMENSION width, int inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[0] = bw_ink(y, k);
        row[1] = bw_ink(m, k);
        row[2] = bw_ink(c, k);
        row[3] = 0xFF;
    }
}

/* A side of `size` pixels decoded at 1/reduction: libjpeg rounds up. */
static JDIMENSION bw_reduced(JDIMENSION size, int reduction) {
    return (JDIMENSION)(((unsigned long long)size + (unsigned)reduction - 1) / (unsigned)reduction);
}

int bw_jpeg_start(bw_jpeg_decoder* d, const bw_jpeg_limits* limits, char* error,
                  size_t error_size) {
    if (setjmp(d->err.jump)) {
        bw_copy_message(d->err.message, error, error_size);
        return -1;
    }
    /* Whole-picture buffers (multi-scan files) beyond the cap make libjpeg
       fail before it allocates them. */
    d->cinfo.mem->max_memory_to_use = limits->max_work_memory;
    d->err.max_work_memory = limits->max_work_memory;
    d->max_scans = limits->max_scans;
    d->max_scan_passes = limits->max_scan_passes;
    d->max_block_passes = (long long)limits->max_scan_passes * d->blocks;
    d->block_passes = 0;
    d->counted_scan = 0;
    d->progress.progress_monitor = bw_progress_monitor;
    d->cinfo.progress = &d->progress;

    /* A reduced picture costs libjpeg a smaller IDCT per block and colour
       work for the pixels it gives; the file is still read whole. */
    d->cinfo.scale_num = 1;
    d->cinfo.scale_denom = (unsigned)d->reduction;
    jpeg_start_decompress(&d->cinfo);
    if (d->cinfo.output_width != bw_reduced(d->cinfo.image_width, d->reduction) ||
        d->cinfo.output_height != bw_reduced(d->cinfo.image_height, d->reduction) ||
        d->cinfo.output_components != 4)
        bw_fail(&d->err, "unexpected decoder output");
    return 0;
}

void bw_jpeg_reduce(bw_jpeg_decoder* d, int reduction) {
    d->reduction = reduction == 2 || reduction == 4 || reduction == 8 ? reduction : 1;
}

void bw_jpeg_output_size(const bw_jpeg_decoder* d, int* width, int* height) {
    *width = (int)d->cinfo.output_width;
    *height = (int)d->cinfo.output_height;
}

int bw_jpeg_read(bw_jpeg_decoder* d, unsigned char* pixels, size_t stride, int count, char* error,
                 size_t error_size) {
    if (setjmp(d->err.jump)) {
        bw_copy_message(d->err.message, error, error_size);
        return -1;
    }
    const JDIMENSION start = d->cinfo.output_scanline;
    JDIMENSION end = d->cinfo.output_height;
    if (count >= 0 && (JDIMENSION)count < end - start) end = start + (JDIMENSION)count;
    while (d->cinfo.output_scanline < end) {
        JSAMPROW rows[16];
        const JDIMENSION first = d->cinfo.output_scanline;
        JDIMENSION rowCount = end - first;
        if (rowCount > 16) rowCount = 16;
        for (JDIMENSION i = 0; i < rowCount; ++i)
            rows[i] = pixels + (size_t)(first - start + i) * stride;
        const JDIMENSION got = jpeg_read_scanlines(&d->cinfo, rows, rowCount);
        if (d->cmyk)
            for (JDIMENSION i = 0; i < got; ++i)
                bw_cmyk_to_bgra(rows[i], d->cinfo.output_width, d->inverted_cmyk);
        if (got == 0) break; /* cannot happen with a source that never suspends */
    }
    for (JDIMENSION y = d->cinfo.output_scanline; y < end; ++y)
        memset(pixels + (size_t)(y - start) * stride, 0xFF, (size_t)d->cinfo.output_width * 4);
    return d->err.pub.num_warnings > 0 ? 1 : 0;
}

void bw_jpeg_close(bw_jpeg_decoder* d) {
    if (!d) return;
    if (d->created) jpeg_destroy_decompress(&d->cinfo);
    free(d);
}
