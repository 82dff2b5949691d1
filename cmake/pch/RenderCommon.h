#pragma once
// The OpenGL functions, glm and the Qt Core set most scene and renderer
// units parse; precompiled per library (brenwick_precompile_headers).

#include "cmake/pch/QtCoreCommon.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/geometric.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
