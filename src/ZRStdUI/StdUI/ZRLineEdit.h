#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QLineEdit>

class ZRButton;

// The themed single-line input: a style preset, a fixed height from a small
// set of levels, an error state the application style sheet selects on
// ("isErrorState"), an optional clear button. Gives up a focus it gets only
// because its window was activated.
class ZRSTDUI_EXPORT ZRLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum ZRLineEditStyle {
        kDefault = 0,
        kReadOnly = 1,
    };
    Q_ENUM(ZRLineEditStyle)
    enum ZRHeightLevel {
        kHeight24 = 24,
        kHeight28 = 28,
        kHeight30 = 30,
        kHeight36 = 36,
        kHeight40 = 40,
    };
    Q_ENUM(ZRHeightLevel)
    Q_PROPERTY(ZRLineEditStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(ZRHeightLevel heightLevel READ heightLevel WRITE setHeightLevel)
    Q_PROPERTY(bool isErrorState READ isErrorState WRITE setErrorState)
    Q_PROPERTY(QString zrStyleName READ zrStyleName CONSTANT)

    explicit ZRLineEdit(QWidget *parent = nullptr);
    explicit ZRLineEdit(const QString &text, QWidget *parent = nullptr);
    ~ZRLineEdit() override;

    void setZrStyle(ZRLineEditStyle style);
    ZRLineEditStyle zrStyle() const;
    QString zrStyleName() const;
    // Applies the fixed height every time.
    void setHeightLevel(ZRHeightLevel level);
    ZRHeightLevel heightLevel() const;
    // Re-polishes so that style-sheet rules on the property apply.
    void setErrorState(bool on);
    bool isErrorState() const;
    void addClearButton();
    void removeClearButton();
    // Null without one.
    ZRButton *clearButton() const;

Q_SIGNALS:
    // After a click on the clear button has emptied the text.
    void clearButtonClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUp();
    void applyPalette();
    void updateClearButton();
    void placeClearButton();

    ZRLineEditStyle m_style = kDefault;
    ZRHeightLevel m_heightLevel = kHeight30;
    bool m_errorState = false;
    ZRButton *m_clearButton = nullptr;
};
