#pragma once

#include <QObject>

// The device adapter interface; one per device, each operation one call of the SDK wrapper.
class devBase : public QObject
{
    Q_OBJECT
public:
    explicit devBase(QObject *parent = nullptr);
    ~devBase() override;

    // Options of the maker's own SDK, as a UTF-8 JSON text.
    static int sdkInit(const QByteArray &json);
};
