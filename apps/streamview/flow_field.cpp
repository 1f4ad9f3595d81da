/*
 * Fills a FlowField from an image's pixel bytes. build checks the pixel data, the pixel size and
 * the image size, and prints one diagnostic line for whichever case applies. It then allocates one
 * cell per pixel and centres each cell on a square of 0.2 units per pixel, covering ±width/10 by
 * ±height/10 on the ground. Each pixel's red byte becomes a heading arrow of length 0.1.
 */
#include "apps/streamview/flow_field.h"

#include <cmath>
#include <cstddef>
#include <iostream>
#include <new>

void FlowField::build(float width_, float height_, const unsigned char* pixels, int bytesPerPixel) {
    width = width_;
    height = height_;

    // Image sizes are 16-bit values: at least one pixel and at most 32767 along each side.
    bool readable = pixels != nullptr && bytesPerPixel == 3 && width >= 1.0f && height >= 1.0f &&
                    width <= 32767.0f && height <= 32767.0f;
    // Multiplied in double so 32767 x 32767 cannot overflow int. That product is about 1.07e9, far
    // above kMaxFlowCells (1048576), so such an image leaves the field empty.
    bool tooLarge = readable && double(int(width)) * double(int(height)) > double(kMaxFlowCells);
    if (tooLarge) {
        *console << "flow field: the image has more than " << kMaxFlowCells
                  << " pixels, no arrows and no particles" << std::endl;
        readable = false;
    } else if (readable) {
        *console << "bob:" << float(pixels[0]) << std::endl;
    } else {
        *console << "flow field: the image has no 24-bit pixel data, no arrows and no particles"
                  << std::endl;
    }
    *console << "bob:" << flowAngleScale << std::endl;
    *console << "temp_x:" << float(std::cos(double(flowAngleScale))) << " "
              << "temp_z:" << float(-std::sin(double(flowAngleScale))) << std::endl;
    if (!readable) {
        return;
    }

    // Whole pixels only: the image sizes are integers, so the columns and rows are too.
    int columns = int(width);
    int rows = int(height);
    cells = new (std::nothrow) FlowCell[size_t(columns) * size_t(rows)];
    if (cells == nullptr) {
        *console << "flow field: no memory for " << columns << " x " << rows << " cells" << std::endl;
        return;
    }
    cellCount = columns * rows;

    float minX = -(width / 10.0f);
    float minZ = -(height / 10.0f);
    // Both pitches are 0.2 whatever the image size. Width 64 gives minX -6.4, cellSizeX 0.2 and
    // cell i = 0 centred at -6.3.
    cellSizeZ = 2.0f * (height / 10.0f) / height;
    cellSizeX = 2.0f * (width / 10.0f) / width;

    Vector3 norm(0.0f, 0.0f, 0.0f);
    size_t s = 0;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            FlowCell& cell = cells[s];
            cell.position.x = float(i) * cellSizeX + minX + cellSizeX / 2.0f;
            cell.position.z = float(j) * cellSizeZ + minZ + cellSizeZ / 2.0f;

            // With 3 bytes per pixel, 3 * s is pixel s's red byte. The loop order makes s = i *
            // rows + j, the same as the cell index. Red 64 gives theta of about 1.577 radians.
            double theta = double(pixels[3 * s]) * double(flowAngleScale);
            cell.direction.x = float(-std::cos(theta));
            cell.direction.z = float(std::sin(theta));

            norm.x = cell.direction.x;
            norm.z = cell.direction.z;
            norm.normalizeInPlace();
            cell.direction.x = float(norm.x * 0.1);
            cell.direction.z = float(norm.z * 0.1);
            ++s;
        }
    }

    // Printed only when a cell 11 exists.
    if (cellCount > 11) {
        *console << cells[11].direction.z << std::endl;
        *console << cells[11].direction.x << std::endl;
    }
    if (cellCount < 1000) {
        *console << "flow field: only " << cellCount
                  << " cells, particles are released into existing cells only" << std::endl;
    }
}

