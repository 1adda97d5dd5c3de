#include "jpeg_fixture.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

/* jpeglib.h uses FILE and size_t from the headers above. */
#include <jpeglib.h>

/* after stdio.h, which it needs */

struct fixture_error {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
};

static void fixture_error_exit(j_common_ptr info) {
    longjmp(((struct fixture_error*)info->err)->jump, 1);
}

unsigned char* bw_fixture_jpeg(const unsigned char* pixels, int width, int height, int kind,
                               int progressive, unsigned long* size) {
    struct jpeg_compress_struct cinfo;
    struct fixture_error jerr;
    static jpeg_scan_info scans[1 + 3 * 63];
    unsigned char* out = NULL;
    int components = kind == bw_fixture_rgb ? 3 : kind == bw_fixture_gray ? 1 : 4;

    *size = 0;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = fixture_error_exit;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(out);
        return NULL;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, size);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == bw_fixture_ycck_adobe) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (kind == bw_fixture_cmyk_plain) cinfo.write_Adobe_marker = FALSE;
    if (progressive == 1) jpeg_simple_progression(&cinfo);
    if (progressive == 2) {
        int n = 0, c, k;
        scans[n].comps_in_scan = components;
        for (c = 0; c < components; ++c)
            scans[n].component_index[c] = c;
        scans[n].Ss = scans[n].Se = scans[n].Ah = scans[n].Al = 0;
        ++n;
        for (c = 0; c < components; ++c)
            for (k = 1; k <= 63; ++k, ++n) {
                scans[n].comps_in_scan = 1;
                scans[n].component_index[0] = c;
                scans[n].Ss = scans[n].Se = k;
                scans[n].Ah = scans[n].Al = 0;
            }
        cinfo.scan_info = scans;
        cinfo.num_scans = n;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            (JSAMPROW)(pixels + (size_t)cinfo.next_scanline * (size_t)width * (size_t)components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}
