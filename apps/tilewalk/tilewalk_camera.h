// tilewalk's camera flies and steps sideways twice as far as it steps forward. End ends the
// program.
#pragma once

#include "core/camera.h"

inline constexpr CameraSettings tilewalkCamera{
    true,   // forwardMovesY
    1.0f,   // forwardDivisor
    2.0f,   // eyeStrafeScale
    2.0f,   // viewStrafeScale
    false,  // homeAndEndRise
};
