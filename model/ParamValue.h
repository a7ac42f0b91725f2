#pragma once

#include <QString>
#include <QStringList>

// One numbered parameter of a cyclogram step. The layout is shared by the
// program and the driver plug-ins, so members stay in this order.
class ParamValue
{
public:
    explicit ParamValue(int id = 0);

    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }
    int id() const { return m_id; }

    int textCount() const { return m_texts.size(); }
    QString text(int index) const { return m_texts.at(index); }
    void setText(int index, const QString& text) { m_texts[index] = text; }
    void appendText(const QString& text) { m_texts.append(text); }

    QString toString() const;

private:
    qint32 m_value = 0;
    QStringList m_texts;
    qint32 m_id = 0;
};

// Parameter ids that both gauge models use.
enum ParamId : int {
    ParamOnOff = 0,
    ParamInterval = 1,
    ParamContinuous = 2,
};
