// Exported C interface of the Pagefix library. Everything not marked
// PAGEFIX_API is hidden.
//
// Images are 8-bit cv::Mat; colour images are 3-channel BGR. A four-channel
// image (B, G, R and an ignored fourth byte) is reduced to BGR by the
// exports that accept one. Results are 0 for success or a negative code.
// The library takes no lock: callers serialise all calls into it.
#pragma once

#include <opencv2/core.hpp>

#if defined(Pagefix_BUILDING)
#define PAGEFIX_API extern "C" __attribute__((visibility("default")))
#else
#define PAGEFIX_API extern "C"
#endif

// Static version text; do not free.
PAGEFIX_API const char* getVesion();

// Camera model family; selects per-model behaviour. Any value is accepted.
PAGEFIX_API int setMachineType(int machineType);

// Flattens and splits a photo of an open book without laser lines.
// splitPages 0 writes *spreadOut, 1 writes *leftOut and *rightOut; the
// outputs are released and blankPages[0..1] cleared on entry, and with
// removeBlankPage 1 they receive 1 for a blank left / right page.
// -1 empty or unusable image (not 8-bit colour, or a strip no camera gives),
// a splitPages other than 0 and 1, or no output for it (outputs untouched);
// -2 no output came out; else 0.
PAGEFIX_API int bookSpreadNoLaser(cv::Mat image, cv::Mat* spreadOut, cv::Mat* leftOut, cv::Mat* rightOut,
                                  int splitPages, int* blankPages, int trim, int removeBlankPage,
                                  int fingerCots);

// The same from and to image files (format by extension). -1 unreadable or
// unusable input, a splitPages other than 0 and 1, or no output path for it;
// -4 no output came out; -2 a page missing in split mode; -3 the spread
// missing; -5 an output file could not be written; else 0.
PAGEFIX_API int bookSpreadNoLaserByPath(const char* imagePath, const char* spreadPath, const char* leftPath,
                                        const char* rightPath, int splitPages, int* blankPages, int trim,
                                        int removeBlankPage);

// Flattens and splits a photo of an open book from the scanner's laser
// lines: the photo, the frame with the lasers off and the frame with them
// on, with the calibration set of the machine type. When the four lines are
// not found, the book is flattened from the photo alone. The outputs are
// released and blankPages[0..1] cleared on entry; the inputs are never
// changed. -1 an input empty or unusable (not 8-bit colour, or of a size
// whose working copy at the calibration's height would be narrower than a
// quarter or wider than four times the calibration's picture: an aspect no
// camera gives), a splitPages other than 0 and 1, or no output for it; -2 a
// page missing (split 1); -3 the spread missing (split 0); else 0.
PAGEFIX_API int bookSpreadWithLaser(cv::Mat image, cv::Mat noLaserFrame, cv::Mat laserFrame,
                                    cv::Mat* spreadOut, cv::Mat* leftOut, cv::Mat* rightOut, int splitPages,
                                    int* blankPages, int trim, int removeBlankPage, int fingerCots);

// The same without the fallback, and with paintFingers 1 painting the
// fingers out before the flattening. Frames without any laser light give no
// pages (-2 / -3), also for a photo small enough to be only cropped.
PAGEFIX_API int bookSpreadWithLaser_PFinger(cv::Mat image, cv::Mat noLaserFrame, cv::Mat laserFrame,
                                            cv::Mat* spreadOut, cv::Mat* leftOut, cv::Mat* rightOut,
                                            int splitPages, int* blankPages, int trim, int removeBlankPage,
                                            int fingerCots, int paintFingers);

// The laser flattening from and to image files (format by extension), always
// with the first calibration set and without the fallback. -1 a null,
// unreadable or unusable input, a splitPages other than 0 and 1 or no output
// path for it; -2 a page missing
// (split 1); -3 the spread missing (split 0); -5 an output file could not be
// written; else 0.
PAGEFIX_API int bookSpreadWithLaserByPath(const char* imagePath, const char* noLaserPath,
                                          const char* laserPath, const char* spreadPath, const char* leftPath,
                                          const char* rightPath, int splitPages, int* blankPages, int trim,
                                          int removeBlankPage);

// Lets go of the working pictures the laser flattening keeps from one call to
// the next (the next call makes them again). For a caller that has no book
// to flatten for a while.
PAGEFIX_API void releaseLaserWorkingPictures();

// Quadrilateral of the largest bright document, four corners in source
// pixels (a corner of a page running past the picture's edge may lie outside
// it). -6 null quad; -2 empty image; -1 empty working copy or an image the
// detector cannot work on (not 8-bit colour, or a strip whose copy 640 pixels
// wide would be over ten times as tall); -3 nothing found: no region
// brighter than the desk, or only the desk itself (a region reaching three
// sides of the picture) or a speck; 0 found (quad written only then).
PAGEFIX_API int findQuad(cv::Mat image, cv::Point* quad);

// The detected document at its true proportions into result. -1 empty
// image; -2 nothing to correct or an unusable image (result unchanged);
// 0 done.
PAGEFIX_API int CorrectQuadAuto(cv::Mat image, cv::Mat& result);

// The rectangle spanned by four corners given in any order into result.
// -1 empty image; -6 null quad; -3 all four x <= 0, corners beside the
// picture, or corners spanning more than twice the picture's longer side;
// -2 empty or failed correction (result unchanged); 0 done.
PAGEFIX_API int CorrectQuad(cv::Mat image, cv::Mat& result, cv::Point* quad);

// Outline of one document: angle in degrees and the four corners of its
// rectangle in source pixels (p1, p2, p4, p3 run round it). The detector
// follows the machine type; a document counts when it is brighter than the
// desk, read along the picture's border. 0 with the nine values written;
// otherwise nothing is written, so the caller keeps its previous border:
// -6 a null output; -1 an empty or unusable image (not 8-bit colour, too
// small, or over ten times as long as it is wide); -3 no document stands
// out (no region, only the desk reaching three sides of the picture, or a
// speck).
PAGEFIX_API int findDOCBorder(cv::Mat image, float* angle, float* x1, float* y1, float* x2, float* y2,
                              float* x3, float* y3, float* x4, float* y4);

// Outlines of up to 10 coloured documents; every array holds at least 10
// elements, element n describes document n < *count. -6 a null output;
// -1 empty or unusable image (nothing written), else 0.
PAGEFIX_API int findDOCMultiBorder(cv::Mat image, int* count, float* angles, float* x1, float* y1, float* x2,
                                   float* y2, float* x3, float* y3, float* x4, float* y4);

// Black-and-white page: a new grey image of the picture's size with white
// paper, dark print and white around the sheet. An empty Mat for an empty
// or unusable picture (not 8-bit colour, or too thin to work on).
PAGEFIX_API cv::Mat imagePattern_BlackWhite(cv::Mat image);

// Stamp page: white paper, vivid coloured marks. A three-channel picture is
// rewritten in place and returned; a four-channel one is worked on as a
// copy. An empty Mat for an empty or unusable picture.
PAGEFIX_API cv::Mat imagePattern_Seal(cv::Mat image);

// Splits a photo of a spread lying flat into its two pages (views of one
// turned copy; the left page takes n/2 of the n columns). Both outputs are
// released on entry. -1 empty or unusable image (not 8-bit colour, too thin);
// -2 no page found; else 0.
PAGEFIX_API int imagePagination(cv::Mat& image, cv::Mat& leftPage, cv::Mat& rightPage);

// Cuts the black frame around a page: image becomes a view of its inner
// rectangle. A picture without a bright page, or too small, stays as it is.
// -1 empty or unusable image (not 8-bit with 3 or 4 channels); else 0.
PAGEFIX_API int zuna_RL_blackBorderR(cv::Mat& image);

// A document photographed on a desk: everything around it (desk, shadows,
// objects at the margin) is inpainted in the caller's pixels, and the result
// is a view without a 5-pixel frame. A picture with too little document, an
// empty one, or one that is not 8-bit BGR of at least 10 x 10 comes back as
// it was.
PAGEFIX_API cv::Mat inpainBorder(cv::Mat image);

// An old book page on a desk: everything outside the page (desk, worn and
// torn margins) is inpainted in the caller's pixels; a view without a
// 6-pixel frame comes back. Unusable pictures (empty, not 8-bit BGR, under
// 12 x 12) and ones with too little page come back as they were.
PAGEFIX_API cv::Mat ancientBookinpain(cv::Mat image);

// A bill: a column of punched holes near its left or right edge is painted
// over with clean paper and the outline repaired, in the caller's pixels;
// a view without a 6-pixel frame comes back. Unusable pictures (empty, not
// 8-bit BGR, under 12 x 12) come back as they were.
PAGEFIX_API cv::Mat zuna_RL_billHoleFill(cv::Mat image);

// Identity card on a dark desk: a new BGR picture toned by one curve chosen
// from the card's own mean grey, so its background comes out white; the
// picture itself when no card is found. An empty Mat for an empty or
// unusable picture (not 8-bit colour).
PAGEFIX_API cv::Mat imagePattern_IDcardBG(cv::Mat image);

// Live page-turn detection on the frames of one camera stream: 0 once a
// page has been turned and the picture has settled, else 1 (also for the
// first frame and after reset). Frames are compared at most once per
// intervalMs (150..2000, counted in whole seconds). -1 for an empty or
// unusable frame (not 8-bit colour), which leaves the detector as it was.
PAGEFIX_API int autoTRpage(cv::Mat image, int intervalMs, bool reset);
