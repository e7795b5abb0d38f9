#pragma once

#include "zqclientbasedoublespinbox.h"

// A decimal box whose arrow steps stop at a lower and an upper bound without signals; typed values are
// limited only by the box's range.
class stitchdoublespinbox : public zqclientbasedoublespinbox
{
    Q_OBJECT
public:
    explicit stitchdoublespinbox(QWidget *parent = nullptr);

    void setStepBounds(int lower, int upper);
    void stepBy(int steps) override;

private:
    int m_lower = 2;
    int m_upper = 200;
};
