// The flow field's arrows and the particles, drawn with GL (the field and the particles themselves
// need no GL: the tools' tests read flow files with them).
#include "apps/streamview/flow_field.h"
#include "apps/streamview/particle_system.h"

#include <GL/gl.h>

void FlowField::draw() const {
    for (int s = 0; s < cellCount; ++s) {
        const FlowCell& cell = cells[s];
        glBegin(GL_LINES);
        glColor3f(0.1f, 0.1f, 0.4f);
        glVertex3f(cell.position.x, 0.0f, cell.position.z);
        glColor3f(0.6f, 0.7f, 1.0f);
        glVertex3f(cell.position.x + cell.direction.x, 0.01f, cell.position.z + cell.direction.z);
        glEnd();
    }
    glColor3f(0.4f, 0.4f, 0.4f);
}

void ParticleSystem::draw() const {
    glPointSize(8.0f);
    for (const Particle& p : particles) {
        glBegin(GL_POINTS);
        glColor3f(1.0f, 1.0f, 1.0f);
        glVertex3f(p.position.x, p.position.y, p.position.z);
        glEnd();

        glBegin(GL_LINES);
        glColor3f(0.5f, 0.5f, 0.5f);
        glVertex3f(p.position.x, p.position.y, p.position.z);
        glColor3f(1.0f, 1.0f, 1.0f);
        glVertex3f(p.position.x + p.velocity.x, p.position.y, p.position.z + p.velocity.z);
        glEnd();
    }
    glColor3f(0.4f, 0.4f, 0.4f);
}
