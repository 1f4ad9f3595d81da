# The browser build (tools/web.sh runs it under emcmake): GL, GLU and GLUT come from the
# compiler's GL emulation and its GLUT, so the targets the libraries link are empty stand-ins
# that only add the browser's header shims.
foreach(gl_target OpenGL::GL OpenGL::GLU GLUT::GLUT)
  add_library(${gl_target} INTERFACE IMPORTED GLOBAL)
endforeach()
target_include_directories(GLUT::GLUT INTERFACE ${PROJECT_SOURCE_DIR}/web/include)
target_include_directories(OpenGL::GL INTERFACE ${PROJECT_SOURCE_DIR}/web/include)
