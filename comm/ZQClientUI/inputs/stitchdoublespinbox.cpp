#include "stitchdoublespinbox.h"

#include <QSignalBlocker>

stitchdoublespinbox::stitchdoublespinbox(QWidget *parent)
    : zqclientbasedoublespinbox(parent)
{
    setRange(0, 4294967295.0);
}

void stitchdoublespinbox::setStepBounds(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

void stitchdoublespinbox::stepBy(int steps)
{
    const int target = int(value() + singleStep() * steps);
    if (target > m_upper) {
        const QSignalBlocker block(this);
        setValue(m_upper);
    } else if (target < m_lower) {
        const QSignalBlocker block(this);
        setValue(m_lower);
    } else {
        QAbstractSpinBox::stepBy(steps);
    }
}
