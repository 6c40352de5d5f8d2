#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

#include <memory>

class CZRQuestionPopup;
class QLabel;
class ZRCheckBox;
class ZROrderConfirmPopup;
class ZROrderPanelHeader;
class ZROrderPanelView;

// "--demo=order-form": the order ticket's header above its form, filled for
// hk00700, beside switches for each state the form shows and buttons that
// open the confirmation and the cancel and modify questions. A line counts
// the trade-settings requests (message 18) the header posts.
class ZROrderFormDemo : public ZRDemo
{
public:
    ZROrderFormDemo();
    ~ZROrderFormDemo() override;

    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    struct Switches;

    void fillForm();
    void applySwitches();
    void openConfirmation(bool withSession);
    void openCancelQuestion();
    void openModifyQuestion();
    void closePopups();
    void setSwitches(std::initializer_list<ZRCheckBox *> on);
    QImage captureWindow() const;

    QPointer<QWidget> m_window;
    QPointer<ZROrderPanelHeader> m_header;
    QPointer<ZROrderPanelHeader> m_compactHeader;
    QPointer<ZROrderPanelView> m_form;
    QPointer<QLabel> m_settingsCount;
    QPointer<ZROrderConfirmPopup> m_confirm;
    QPointer<CZRQuestionPopup> m_question;
    std::unique_ptr<Switches> m_switches;
    int m_settingsPosts = 0;
};
