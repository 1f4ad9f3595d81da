// streamview's camera flies at half steps; sideways the eye moves three times as far as the view
// point, so the sideways keys also turn the view. Home rises and End sinks.
#pragma once

#include "core/camera.h"

inline constexpr CameraSettings streamviewCamera{
    true,  // forwardMovesY
    2.0f,  // forwardDivisor
    3.0f,  // eyeStrafeScale
    1.0f,  // viewStrafeScale
    true,  // homeAndEndRise
};
