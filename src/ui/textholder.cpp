/*
 * Keeps text in a hidden widget; setText emits textChanged only when the value really changes.
 */
#include "textholder.h"

namespace ui {

TextHolder::TextHolder(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    hide();
}

void TextHolder::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

} // namespace ui
