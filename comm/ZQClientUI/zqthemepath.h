#pragma once

#include <QString>

// The theme every themed resource path is built from: "theme_dark" for skin 1, "theme_light" otherwise.
void setThemeName(int skinIndex);
QString getThemeName();
