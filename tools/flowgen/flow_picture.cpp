/*
 * Turns a FlowPicture into the RGB image streamview loads: each cell's heading, encoded as red by
 * headingRed, goes to the cell's own pixel, while its green and blue go to the transposed pixel.
 */
#include "tools/flowgen/flow_picture.h"

#include "tools/mazekit/images.h"

RgbImage fieldImage(const FlowPicture& picture) {
    const int n = picture.side;
    RgbImage image(n, n);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const size_t s = picture.cell(x, y);
            image.pixel(x, y)[0] = headingRed(picture.headingX[s], picture.headingZ[s]);
            unsigned char* ground = image.pixel(y, x);
            ground[1] = picture.green[s];
            ground[2] = picture.blue[s];
        }
    }
    return image;
}
