/*
 * Decodes a JPEG from an open file or a block of memory into 4-byte pixels through libjpeg. The
 * work has two steps: opening reads the header and applies the caller's limits before any picture
 * is allocated, and reading then decodes the rows. One heap block holds the decompressor, the
 * error state, the data source and the limits, and the callbacks get back to it from the pointers
 * libjpeg hands them. A fatal error jumps to the setjmp of the step that is running, with the
 * reason left in the block's message. A failed open frees the block itself; after a failed read
 * the caller still has to close it.
 */
#include "photo/core/jpeg_decode.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* jpeglib.h uses FILE and size_t from the headers above. */
#include <jerror.h>
#include <jpeglib.h>

#define BW_INPUT_BUFFER 65536

/* `pub` has to stay first: libjpeg knows only that part, and the fill callback casts its pointer
   back to the whole struct. With `file` set, data passes through `buffer`; otherwise `data` is
   handed out in one piece. */
struct bw_source {
    struct jpeg_source_mgr pub;
    FILE* file;
    const unsigned char* data;
    size_t size;
    int data_given;
    int hit_eof;
    unsigned long long bytes_read; /* real bytes handed to libjpeg */
    int starts_as_jpeg;            /* the data begins with an SOI marker */
    unsigned char buffer[BW_INPUT_BUFFER];
};

struct bw_error {
    struct jpeg_error_mgr pub;
    /* Valid only while the function that called setjmp is still running, so each step sets it
       anew. */
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 64];
};

/* The decompressor comes first, so libjpeg's callbacks can reach the rest. */
struct bw_jpeg_decoder {
    struct jpeg_decompress_struct cinfo;
    struct bw_error err;
    struct jpeg_progress_mgr progress;
    struct bw_source src;
    bw_jpeg_limits limits;
    unsigned long long pixel_data_start; /* file offset of the first scan's data */
    int cmyk;
    int inverted_cmyk;
    /* Set once libjpeg's object exists, so that closing knows whether there is one to destroy. */
    int created;
};

static const JOCTET bw_fake_eoi[2] = {0xFF, JPEG_EOI};

/* Nothing to prepare: the zeroed block starts with no bytes in the buffer, so libjpeg's first read
   calls the fill function. */
static void bw_init_source(j_decompress_ptr cinfo) {
    (void)cinfo;
}

/* Like libjpeg's stdio source: at the end of the data a fake EOI marker is
   handed out with a warning, so a cut-off file decodes as far as it goes. */
static boolean bw_fill_input_buffer(j_decompress_ptr cinfo) {
    struct bw_source* src = (struct bw_source*)cinfo->src;
    size_t count = 0;
    if (src->file) {
        count = fread(src->buffer, 1, sizeof src->buffer, src->file);
        if (count > 0) src->pub.next_input_byte = src->buffer;
    } else if (!src->data_given) {
        /* Memory is handed out once and not copied; the next call leaves `count` at 0 and so
           reports the end. */
        src->data_given = 1;
        count = src->size;
        src->pub.next_input_byte = src->data;
    }
    /* An ended file, a failed read and an empty block of memory all come here. Each further call
       hands out the marker again, but only the first one warns. */
    if (count == 0) {
        if (!src->hit_eof) WARNMS(cinfo, JWRN_JPEG_EOF);
        src->hit_eof = 1;
        src->pub.next_input_byte = bw_fake_eoi;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    /* Must run before `bytes_read` grows, as only the first block can show how the data begins. */
    if (src->bytes_read == 0)
        src->starts_as_jpeg = count >= 2 && src->pub.next_input_byte[0] == 0xFF &&
                              src->pub.next_input_byte[1] == 0xD8;
    src->bytes_read += count;
    src->pub.bytes_in_buffer = count;
    return TRUE;
}

/* Skips across as many refills as it takes: to skip 70000 bytes with 65536 in the buffer, it drops
   those, refills and moves on by 4464. The loop ends even past the end of the data, because the
   fill function leaves at least one byte each time. */
static void bw_skip_input_data(j_decompress_ptr cinfo, long num_bytes) {
    struct jpeg_source_mgr* src = cinfo->src;
    if (num_bytes <= 0) return;
    while ((size_t)num_bytes > src->bytes_in_buffer) {
        num_bytes -= (long)src->bytes_in_buffer;
        (void)(*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += num_bytes;
    src->bytes_in_buffer -= (size_t)num_bytes;
}

static void bw_term_source(j_decompress_ptr cinfo) {
    (void)cinfo;
}

/* libjpeg requires that this never returns. It leaves the text in `message` for the step that
   catches the jump; for the two memory errors the limit, shifted from bytes to whole MB, replaces
   the library's own wording. */
static void bw_error_exit(j_common_ptr info) {
    struct bw_error* err = (struct bw_error*)info->err;
    (*info->err->format_message)(info, err->message);
    if (err->pub.msg_code == JERR_NO_BACKING_STORE || err->pub.msg_code == JERR_OUT_OF_MEMORY)
        snprintf(err->message, sizeof err->message,
                 "decoding it needs more working memory than the %ld MB allowed",
                 ((struct bw_jpeg_decoder*)info)->limits.max_work_memory >> 20);
    longjmp(err->jump, 1);
}

/* Warnings (damaged data, early end) only count; the picture is still shown. */
static void bw_emit_message(j_common_ptr info, int level) {
    /* Negative levels are warnings, the others trace messages. The count decides whether
       bw_jpeg_read returns 0 or 1. */
    if (level < 0) info->err->num_warnings++;
}

/* libjpeg's default would print to stderr; here the texts reach the caller through its `error`
   buffer. */
static void bw_output_message(j_common_ptr info) {
    (void)info;
}

/* A progressive file may hold any number of scans, and each one costs a pass
   over the whole picture; an absurd count is refused rather than decoded. */
static void bw_progress_monitor(j_common_ptr info) {
    struct bw_jpeg_decoder* d = (struct bw_jpeg_decoder*)info;
    /* Scans count from 1, so with a limit of 100 the hundredth is still decoded and the next one
       ends the work. */
    if (d->cinfo.input_scan_number > d->limits.max_scans) {
        snprintf(d->err.message, sizeof d->err.message,
                 "the file holds more than %d scans, more than any real picture needs",
                 d->limits.max_scans);
        longjmp(d->err.jump, 1);
    }
}

static void bw_copy_message(const char* message, char* error, size_t error_size) {
    if (error && error_size) snprintf(error, error_size, "%s", message);
}

/* Reads and checks the header; returns 0, or -1 with the reason in d->err. */
static int bw_read_header(bw_jpeg_decoder* d, bw_jpeg_info* info) {
    /* Errors raised further down land here. If the source ran dry, the plain text replaces
       libjpeg's, but only for data that began as a JPEG; for anything else the library's own
       reason says more. */
    if (setjmp(d->err.jump)) {
        if (d->src.hit_eof && d->src.starts_as_jpeg)
            snprintf(d->err.message, sizeof d->err.message, "the file ends before its pixel data");
        return -1;
    }
    /* This clears the struct except for its error manager, so the memory limit, the progress
       monitor and the source can only be set afterwards. */
    jpeg_create_decompress(&d->cinfo);
    d->created = 1;
    d->cinfo.mem->max_memory_to_use = d->limits.max_work_memory;
    d->progress.progress_monitor = bw_progress_monitor;
    d->cinfo.progress = &d->progress;
    d->cinfo.src = &d->src.pub;

    jpeg_read_header(&d->cinfo, TRUE);
    /* What was read less what is still unused: 65536 bytes read with 64900 left puts the start at
       636. */
    d->pixel_data_start = d->src.bytes_read - d->src.pub.bytes_in_buffer;
    /* A file that ends right after its header is refused now, before the
       picture it claims is allocated. */
    if (d->src.pub.bytes_in_buffer == 0) {
        (*d->src.pub.fill_input_buffer)(&d->cinfo);
        if (d->src.hit_eof) {
            snprintf(d->err.message, sizeof d->err.message, "the file ends before its pixel data");
            return -1;
        }
    }

    /* Widened before multiplying: 65535 x 65535 is 4294836225, which does not fit a 32-bit int. */
    const long long width = d->cinfo.image_width, height = d->cinfo.image_height;
    if (width > d->limits.max_side || height > d->limits.max_side ||
        width * height > d->limits.max_pixels) {
        snprintf(d->err.message, sizeof d->err.message,
                 "the picture is %lld x %lld pixels; pictures wider or taller than %d pixels "
                 "or larger than %lld megapixels are not opened",
                 width, height, d->limits.max_side, d->limits.max_pixels / 1000000);
        return -1;
    }
    /* libjpeg turns greyscale and colour into BGRA itself, but it has no conversion from CMYK to
       RGB, so those pictures come out as CMYK and bw_jpeg_read converts them. */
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
        snprintf(d->err.message, sizeof d->err.message,
                 "its colour format (%d components) is not supported", d->cinfo.num_components);
        return -1;
    }
    info->width = (int)width;
    info->height = (int)height;
    return 0;
}

bw_jpeg_decoder* bw_jpeg_open(FILE* file, const unsigned char* data, size_t size,
                              const bw_jpeg_limits* limits, bw_jpeg_info* info, char* error,
                              size_t error_size) {
    /* The zeroes matter: the flags, the byte counts and the empty input buffer all start from
       them. */
    bw_jpeg_decoder* d = (bw_jpeg_decoder*)calloc(1, sizeof *d);
    if (!d) {
        bw_copy_message("out of memory", error, error_size);
        return NULL;
    }
    d->limits = *limits;
    /* Has to be in place before the decompressor is created, since creating it can already fail.
       The defaults are filled in first, then three of them replaced. */
    d->cinfo.err = jpeg_std_error(&d->err.pub);
    d->err.pub.error_exit = bw_error_exit;
    d->err.pub.emit_message = bw_emit_message;
    d->err.pub.output_message = bw_output_message;
    /* The file or the memory is borrowed, not copied, and must stay valid until the pixels are
       read. */
    d->src.file = file;
    d->src.data = data;
    d->src.size = size;
    d->src.pub.init_source = bw_init_source;
    d->src.pub.fill_input_buffer = bw_fill_input_buffer;
    d->src.pub.skip_input_data = bw_skip_input_data;
    d->src.pub.resync_to_restart = jpeg_resync_to_restart;
    d->src.pub.term_source = bw_term_source;
    if (bw_read_header(d, info) != 0) {
        bw_copy_message(d->err.message, error, error_size);
        bw_jpeg_close(d);
        return NULL;
    }
    return d;
}

/* Multiplies two values that stand for 0 to 1 as 0 to 255, rounding to the nearest: 128 and 128
   give (16384 + 127) / 255 = 64. */
static unsigned char bw_ink(unsigned ink, unsigned black) {
    return (unsigned char)((ink * black + 127) / 255);
}

/* CMYK (as libjpeg gives it, one pixel in 4 bytes) to B, G, R, 0xFF in place. */
static void bw_cmyk_to_bgra(unsigned char* row, JDIMENSION width, int inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        /* All four are taken out first, because the result overwrites the same bytes. */
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        /* From here on 255 means no ink. Full cyan alone (255, 0, 0, 0) becomes 0, 255, 255, 255
           and ends as B 255, G 255, R 0. */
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

int bw_jpeg_read(bw_jpeg_decoder* d, unsigned char* pixels, size_t stride, char* error,
                 size_t error_size) {
    /* The jump target set while opening died when that function returned, so this step needs its
       own. */
    if (setjmp(d->err.jump)) {
        bw_copy_message(d->err.message, error, error_size);
        return -1;
    }
    /* For a file of several scans this reads all of them, so the scan limit usually strikes here. */
    jpeg_start_decompress(&d->cinfo);
    /* The caller sized its buffer by the header; any other row length or count would write outside
       it. */
    if (d->cinfo.output_width != d->cinfo.image_width ||
        d->cinfo.output_height != d->cinfo.image_height || d->cinfo.output_components != 4) {
        snprintf(d->err.message, sizeof d->err.message, "unexpected decoder output");
        longjmp(d->err.jump, 1);
    }
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION first = d->cinfo.output_scanline;
        JDIMENSION count = d->cinfo.output_height - first;
        if (count > 16) count = 16;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + (size_t)(first + i) * stride;
        /* May return fewer rows than asked for. Only those `got` rows are converted, and the next
           round goes on from output_scanline. */
        const JDIMENSION got = jpeg_read_scanlines(&d->cinfo, rows, count);
        if (d->cmyk)
            for (JDIMENSION i = 0; i < got; ++i)
                bw_cmyk_to_bgra(rows[i], d->cinfo.output_width, d->inverted_cmyk);
        if (got == 0) break; /* cannot happen with a source that never suspends */
    }
    /* Rows never reached become opaque white, so that no pixel is left unwritten. */
    for (JDIMENSION y = d->cinfo.output_scanline; y < d->cinfo.output_height; ++y)
        memset(pixels + (size_t)y * stride, 0xFF, (size_t)d->cinfo.output_width * 4);
    if (d->src.hit_eof && d->src.bytes_read <= d->pixel_data_start) {
        snprintf(d->err.message, sizeof d->err.message, "the file ends before its pixel data");
        longjmp(d->err.jump, 1);
    }
    return d->err.pub.num_warnings > 0 ? 1 : 0;
}

void bw_jpeg_close(bw_jpeg_decoder* d) {
    if (!d) return;
    if (d->created) jpeg_destroy_decompress(&d->cinfo);
    free(d);
}
