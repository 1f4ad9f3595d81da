// objLoader: reads the triangulated OBJ subset of the maze files into an ObjModel.
#pragma once

#include <cstdio>
#include <iostream>
#include <vector>

#include "assets/obj_model.h"

class objLoader {
public:
    FILE* file = nullptr;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<ObjFace> faces;
    std::vector<Vector2> texCoords;
    bool lastLineWasFace = false;
    int frames = 1;
    int faceCount = 0;
    int vertexCount = 0;
    int texCoordCount = 0;
    int normalCount = 0;
    int totalFaceCount = 0;
    // Where the summary and the error lines go.
    std::ostream* console = &std::cout;

    bool import(ObjModel& model, const char* fileName);
    // What import does once the file is open: reads the stream to its end (a file, or bytes in
    // memory through fmemopen), fills the model and prints the summary. The stream stays open.
    void importFrom(ObjModel& model, FILE* source);

    void readLines();
    void readFace();
    void readVertexLine();
    void fillModel(ObjModel& model);
};

// Gives back the arrays import() allocated and empties the model. The viewers keep theirs until
// they end; tools, tests and fuzzers that load many models release each one.
void freeObjModel(ObjModel& model);
