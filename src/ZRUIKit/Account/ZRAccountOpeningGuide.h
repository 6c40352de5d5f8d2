#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>

#include <memory>

class QWidget;
class ZRDownloadQrPopup;
class ZRPopup;
struct ZRUserInfo;

// Leads a user without an opened account to the mobile app. It classifies
// the profile (account opened, none opened, no profile yet), announces each
// change, and shows over a host the not-opened notice (without a close
// button); its open-now button asks the host to open an account and swaps
// the notice for the download QR popup. Not a widget. Main thread only.
class ZRUIKIT_EXPORT ZRAccountOpeningGuide : public QObject
{
    Q_OBJECT

public:
    enum EnGuideState {
        kCards = 0,
        kGuide = 1,
        kBlank = 2,
    };
    Q_ENUM(EnGuideState)

    explicit ZRAccountOpeningGuide(QObject *parent = nullptr);
    ~ZRAccountOpeningGuide() override;

    // kBlank without a loaded profile with a user id; else kGuide unless
    // the client status is 31 (opened).
    static EnGuideState stateFor(const ZRUserInfo &info, bool hasProfile);
    static bool shouldShowGuide(const ZRUserInfo &info, bool hasProfile);
    // Computed now from the user data service (kBlank without one).
    EnGuideState state() const;
    bool shouldShowGuide() const;

    void refreshState();
    // Shows the notice over host in state kGuide; otherwise closes everything.
    void showIntroFor(QWidget *host);
    void closePopups();
    bool isIntroPopupVisible() const;
    bool isQrPopupVisible() const;
    // The popups while they exist (for the host's captures and tests).
    ZRPopup *introPopup() const;
    ZRDownloadQrPopup *qrPopup() const;

Q_SIGNALS:
    void stateChanged(ZRAccountOpeningGuide::EnGuideState state);
    void openRequested();

private:
    struct Private;

    void ensureIntroPopup(QWidget *host);
    void ensureQrPopup(QWidget *host);
    void showQrPopup();
    void onOpenClicked();
    void updateContent();
    void relayoutIntro();
    int introWindowHeight() const;
    void applyButtonFont();
    void forgetIntroPopup();

    std::unique_ptr<Private> d;
};
