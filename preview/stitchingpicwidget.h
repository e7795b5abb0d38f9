#pragma once

#include "widget_dialogbase.h"

#include <QJsonObject>
#include <QPointer>

class DeviceIteminfo;
class stitchdoublespinbox;
class zqchanneldata;
class zqclientbaselabel;
class zqclienticonpushbtn;

// The image stitching distance of one channel, as the content of the dialog a live window opens: read from
// the device, changed within the device's range and written back. Disabled until the device has told the
// distance. A failed read ends it with -1, any write answer with 1, cancel with -1.
class StitchingPicWidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kReadCommand = 276;
    static constexpr int kWriteCommand = 277;
    static constexpr int kMinDistance = 2;
    static constexpr int kMaxDistance = 200;

    StitchingPicWidget(zqchanneldata *channel, DeviceIteminfo *device, QWidget *parent = nullptr);

    zqchanneldata *channel() const;
    DeviceIteminfo *device() const;
    // Only when min < max: the limits, the step limits of the distance box and the range text beside it.
    void setDistanceRange(double min, double max);
    int lowerLimit() const { return m_lower; }
    int upperLimit() const { return m_upper; }
    void queryStitchDistance();
    // Half away from zero.
    static double roundToTenth(double value);
    stitchdoublespinbox *distanceBox() const { return m_distance; }
    zqclientbaselabel *rangeLabel() const { return m_range; }
    zqclienticonpushbtn *saveButton() const { return m_save; }
    zqclienticonpushbtn *cancelButton() const { return m_cancel; }

public slots:
    void ChangeStitchValue();
    void RecvHttpObjSigHttpStitch(int command, QJsonObject answer, int result);

private:
    QString channelKey() const;
    void send(const QString &path, const QJsonObject &data, int command);
    void applyStitchInfo(const QJsonObject &answer);

    QPointer<QObject> m_channel;
    QPointer<QObject> m_device;
    int m_lower = kMinDistance;
    int m_upper = kMaxDistance;
    int m_pending = 0;  // command of the request this dialog waits for
    stitchdoublespinbox *m_distance;
    zqclientbaselabel *m_range;
    zqclienticonpushbtn *m_save;
    zqclienticonpushbtn *m_cancel;
};
