#include "zqbytelengthvalidator.h"

zqbytelengthvalidator::zqbytelengthvalidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State zqbytelengthvalidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position)
    const QByteArray bytes = input.toUtf8();
    if (input.isEmpty())
        return Intermediate;
    if (m_enabled && unsigned(bytes.size()) > unsigned(m_maxBytes))
        return Invalid;
    return Acceptable;
}
