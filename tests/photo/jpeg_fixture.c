/*
 * Compresses raw pixels into a JPEG in memory with libjpeg, taking colour space, entropy coding,
 * sampling and scan layout from the arguments. A fatal libjpeg error arrives at error_exit, which
 * jumps back into bw_fixture_jpeg to release the compressor and return NULL. The calls keep
 * libjpeg's order: defaults first, changes to them after, then start, the scanlines one at a time,
 * and finish.
 */
#include "jpeg_fixture.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

/* jpeglib.h uses FILE and size_t from the headers above. */
#include <jpeglib.h>

/* pub has to stay the first member: libjpeg holds a pointer to it, and fixture_error_exit casts
   that pointer back to the whole struct to reach jump. */
struct fixture_error {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
};

static void fixture_error_exit(j_common_ptr info) {
    longjmp(((struct fixture_error*)info->err)->jump, 1);
}

unsigned char* bw_fixture_jpeg(const unsigned char* pixels, int width, int height, int kind,
                               const bw_fixture_options* options, unsigned long* size) {
    struct jpeg_compress_struct cinfo;
    struct fixture_error jerr;
    /* Room for one DC scan and 63 AC scans for each of up to four components, 253 in all. The
       array is static, so calls must not overlap. */
    static jpeg_scan_info scans[1 + 4 * 63];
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
    /* The defaults depend on in_color_space and overwrite the fields changed below, so this call
       stands between the two. */
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == bw_fixture_ycck_adobe) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (kind == bw_fixture_cmyk_plain) cinfo.write_Adobe_marker = FALSE;
    cinfo.optimize_coding = options->optimize ? TRUE : FALSE;
    cinfo.arith_code = options->arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = options->restart_rows;
    if (options->h_samp) {
        cinfo.comp_info[0].h_samp_factor = options->h_samp;
        cinfo.comp_info[0].v_samp_factor = options->v_samp;
        for (int c = 1; c < components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (options->progressive == 1) jpeg_simple_progression(&cinfo);
    if (options->progressive == 2) {
        int n = 0, c, k;
        /* The first scan carries the DC values of all components together. A progressive AC scan
           may hold one component only, hence the loops after it. */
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
        /* With one_row the offset stays 0 and the same row is written for the whole height. */
        const size_t row = options->one_row ? 0 : (size_t)cinfo.next_scanline;
        JSAMPROW rows = (JSAMPROW)(pixels + row * (size_t)width * (size_t)components);
        jpeg_write_scanlines(&cinfo, &rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}
