#pragma once

#include <QValidator>

// Limits a text by its length in UTF-8 bytes, not in characters.
class zqbytelengthvalidator : public QValidator
{
    Q_OBJECT
public:
    explicit zqbytelengthvalidator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;
    void setMaxByteLength(int bytes) { m_maxBytes = bytes; }
    int maxByteLength() const { return m_maxBytes; }
    void setLimitEnabled(bool on) { m_enabled = on; }
    bool limitEnabled() const { return m_enabled; }

    static constexpr int kDefaultMaxBytes = 32;

private:
    int m_maxBytes = kDefaultMaxBytes;
    bool m_enabled = true;
};
