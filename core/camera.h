// Camera: the free-look first-person view of lookaround, tilewalk and streamview.
// One class; each program hands its own settings to the constructor.
#pragma once

#include "core/key_state.h"
#include "core/vector.h"

// How a program's camera moves.
struct CameraSettings {
    // A forward move changes y too (flying); without it the eye height stays (walking).
    bool forwardMovesY;
    // A forward move adds viewDirection * speed / forwardDivisor: 1 for a full step, 2 for half.
    float forwardDivisor;
    // A sideways move adds scale * strafe * speed to the eye and to the view point (x and z).
    float eyeStrafeScale;
    float viewStrafeScale;
    // Home rises and End sinks; without it Home does nothing and End ends the program.
    bool homeAndEndRise;
};

// The programs' perspective: 45 degrees, square, near plane 0.5, far plane `farPlane`, loaded
// into the projection matrix; the modelview matrix is then current and the identity.
void loadPerspective(double farPlane);

class Camera {
public:
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 view{0.0f, 1.0f, 0.5f};
    Vector3 up{0.0f, 0.0f, 1.0f};
    Vector3 strafe;

    CameraSettings settings;
    const KeyState* keys;  // the program's held-key table, read once per update

    Camera(const CameraSettings& settings_, const KeyState& keys_)
        : settings(settings_), keys(&keys_) {}

    void setPose(float px, float py, float pz, float vx, float vy, float vz, float ux, float uy, float uz);
    void setupProjection();
    void applyView();
    void moveAlongView(float speed);
    void strafeSideways(float speed);
    void rise(float speed);
    void rotateAroundAxis(float angle, float x, float y, float z);
    void lookWithMouse(int mouseX, int mouseY);
    void update();
};
