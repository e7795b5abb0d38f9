#pragma once

#include "zqclientbasewidget.h"

#include <QPointer>
#include <QSharedPointer>

class devBase;
class zqchanneldata;
class zqclienticonpushbtn;

// The small playback laid over a live window: it plays the channel's recordings of a time range from the
// device, with a sound switch and a button back to live.
class simpPlayback : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit simpPlayback(QWidget *parent = nullptr);
    ~simpPlayback() override;

    // Plays the channel's recordings of [beginMs, endMs] (milliseconds since the epoch) for the window owner;
    // false when the channel has no logged-in device or the device gives no session.
    bool startPlay(QWidget *owner, zqchanneldata *channel, qint64 beginMs, qint64 endMs);
    void stopPlay();
    // Switches the sound on or off.
    void OpenSoundOn();

    QWidget *owner() const { return m_owner; }
    zqchanneldata *channel() const;
    bool isShownFlag() const { return !isHidden(); }
    bool isSoundOn() const { return m_soundOn; }
    bool isPlaying() const { return m_session != nullptr; }
    // The range asked for (ms since the epoch).
    qint64 beginMs() const { return m_beginMs; }
    qint64 endMs() const { return m_endMs; }
    // The recording time being played (ms since the epoch), 0 before the first picture.
    qint64 currentTimeMs() const;
    QWidget *surface() const { return m_surface; }
    zqclienticonpushbtn *liveButton() const { return m_live; }
    zqclienticonpushbtn *soundButton() const { return m_sound; }
    // The device's time texts of a range: "yyyy-MM-dd HH:mm:ss" in UTC, the time the devices keep.
    static QString deviceTimeText(qint64 ms);

signals:
    void restorePreviewSig();
    void selCurChannel();
    // The session's status words ("open stream success", ...), device input bounded in length.
    void playStatus(const QString &status);

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_owner;
    QPointer<QObject> m_channel;
    QSharedPointer<devBase> m_adapter;
    void *m_session = nullptr;
    qint64 m_beginMs = 0;
    qint64 m_endMs = 0;
    bool m_soundOn = false;
    QWidget *m_surface = nullptr;
    zqclienticonpushbtn *m_live = nullptr;
    zqclienticonpushbtn *m_sound = nullptr;
};
