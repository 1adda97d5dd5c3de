/*
 * Compresses packed RGB rows into a JPEG held in one growing heap block. The encoder fills in its
 * own error handler and destination, then libjpeg calls back into them. A full buffer is doubled,
 * and a fatal error jumps back to the setjmp point, which writes the message, frees the block and
 * returns -1. On success the block passes to the caller.
 */
#include "app/core/jpeg_encode.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* jpeglib.h uses FILE and size_t from the headers above. */
#include <jerror.h>
#include <jpeglib.h>

/* `pub` must stay first: libjpeg stores only a pointer to it, and the handler casts that pointer
   back to the whole struct. */
struct bw_error_mgr {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
};

/* libjpeg does not expect error_exit to return, so this leaves by longjmp. */
static void bw_error_exit(j_common_ptr info) {
    struct bw_error_mgr* err = (struct bw_error_mgr*)info->err;
    longjmp(err->jump, 1);
}

static void bw_no_output(j_common_ptr info) {
    (void)info;
}

/* A growing memory destination whose buffer we own, so that the error path
   can free it whatever libjpeg had done with it. */
struct bw_dest {
    struct jpeg_destination_mgr pub;
    unsigned char* data;
    size_t capacity;
};

static void bw_init_destination(j_compress_ptr cinfo) {
    struct bw_dest* dest = (struct bw_dest*)cinfo->dest;
    dest->pub.next_output_byte = dest->data;
    dest->pub.free_in_buffer = dest->capacity;
}

/* The whole capacity counts as used, whatever free_in_buffer says, as libjpeg requires here. The
   first call grows 65536 to 131072 and resumes at offset 65536 with 65536 bytes free. */
static boolean bw_empty_output_buffer(j_compress_ptr cinfo) {
    struct bw_dest* dest = (struct bw_dest*)cinfo->dest;
    size_t used = dest->capacity;
    unsigned char* bigger = (unsigned char*)realloc(dest->data, dest->capacity * 2);
    /* A failed realloc leaves the old block in dest->data, where the error path frees it. */
    if (!bigger) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    dest->data = bigger;
    dest->capacity *= 2;
    dest->pub.next_output_byte = dest->data + used;
    dest->pub.free_in_buffer = dest->capacity - used;
    return TRUE;
}

static void bw_term_destination(j_compress_ptr cinfo) {
    (void)cinfo;
}

int bw_jpeg_encode_rgb(const unsigned char* rgb, int width, int height, int stride, int quality,
                       unsigned char** out, unsigned long* outSize, char* error, size_t errorSize) {
    struct jpeg_compress_struct cinfo;
    struct bw_error_mgr jerr;
    struct bw_dest dest;

    *out = NULL;
    *outSize = 0;
    dest.data = (unsigned char*)malloc(65536);
    dest.capacity = 65536;
    if (!dest.data) {
        snprintf(error, errorSize, "out of memory");
        return -1;
    }
    dest.pub.init_destination = bw_init_destination;
    dest.pub.empty_output_buffer = bw_empty_output_buffer;
    dest.pub.term_destination = bw_term_destination;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = bw_error_exit;
    jerr.pub.output_message = bw_no_output;
    if (setjmp(jerr.jump)) {
        char message[JMSG_LENGTH_MAX];
        (*cinfo.err->format_message)((j_common_ptr)&cinfo, message);
        snprintf(error, errorSize, "%s", message);
        jpeg_destroy_compress(&cinfo);
        free(dest.data);
        return -1;
    }
    jpeg_create_compress(&cinfo);
    /* Set after jpeg_create_compress, which clears the struct except for a few fields such as
       `err`. */
    cinfo.dest = &dest.pub;
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    /* Reads in_color_space, so the input format must be set first. */
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        /* Widened before multiplying, so a large picture's offset does not overflow int. */
        JSAMPROW row = (JSAMPROW)(rgb + (size_t)cinfo.next_scanline * (size_t)stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    *outSize = (unsigned long)(dest.capacity - dest.pub.free_in_buffer);
    *out = dest.data;
    jpeg_destroy_compress(&cinfo);
    return 0;
}
