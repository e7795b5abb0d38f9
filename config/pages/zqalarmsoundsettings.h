#pragma once

#include "zqclientbasewidget.h"

#include <QList>

class QMediaPlayer;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqfilecombobox;

// The alarm sound rows of the file page: one sound file per alarm type (UserConfig, local-account mode only),
// each with a button that shows the file in the file manager and one that plays it. One player serves every
// row: a new preview stops the one before.
class zqalarmsoundsettings : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kGeneralTitleText = 9;
    static constexpr int kSmartTitleText = 110;
    static constexpr int kCannotPlayText = 5782;
    static constexpr int kPopupSeconds = 6;
    static constexpr int kButtonSize = 32;
    static const char kLocateIcon[];
    static const char kPlayIcon[];
    static const char kWavFilter[];

    explicit zqalarmsoundsettings(QWidget *parent = nullptr);
    ~zqalarmsoundsettings() override;

    // The two areas ("alarmSoundArea", "smartSoundArea": title and scrolled rows), for a page that places them in
    // its own m_alarmwidget and m_intelligencewidget.
    QWidget *generalArea() const { return m_generalArea; }
    QWidget *smartArea() const { return m_smartArea; }

    int rowCount() const { return m_rows.size(); }
    zqfilecombobox *soundBox(int row) const { return m_rows.at(row).box; }
    zqclienticonpushbtn *locateButton(int row) const { return m_rows.at(row).locate; }
    zqclienticonpushbtn *playButton(int row) const { return m_rows.at(row).play; }
    QString soundFile(int row) const;

    // Fills the boxes from UserConfig; runs at the first show when nobody called it before.
    void loadSoundFiles();
    bool isLoaded() const { return m_loaded; }
    // Writes every row's file; nothing before the files were loaded, nothing in cloud-account mode.
    bool saveSettings();
    // Only the boxes change; nothing is stored until saved.
    void restoreDefaults();

    void playSound(int row);
    void stopSound();
    void showSoundInFolder(int row);
    // Null before the first preview.
    QMediaPlayer *player() const { return m_player; }

    void setScale(double scale) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Row
    {
        int setting = 0; // index of the alarm sound setting
        zqclientbaselabel *label = nullptr;
        zqfilecombobox *box = nullptr;
        zqclienticonpushbtn *locate = nullptr;
        zqclienticonpushbtn *play = nullptr;
    };

    void buildAreas();
    void applyVisibility();
    void setBoxFile(Row &row, const QString &path);

    QList<Row> m_rows;
    QWidget *m_generalArea = nullptr;
    QWidget *m_smartArea = nullptr;
    QMediaPlayer *m_player = nullptr;
    bool m_loaded = false;
    bool m_cloudMode = false;
};
