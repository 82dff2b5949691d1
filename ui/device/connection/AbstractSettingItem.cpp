/*
 * Lays out a parameter row and looks up its value by the row's key. The constructor creates no
 * children, so a subclass makes its editor first and then hands it to setupLayout(), once, because
 * that call installs the widget's layout.
 */
#include "ui/device/connection/AbstractSettingItem.h"

#include "machine/protocol/CNCStateManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AbstractSettingItem::AbstractSettingItem(const ParameterConfig& config, QWidget* parent)
    : QWidget(parent), item(config)
{
    setAttribute(Qt::WA_StyledBackground);
}

void AbstractSettingItem::setupLayout(QWidget* editor)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto* title = new QLabel(item.title, this);
    title->setObjectName(QStringLiteral("label_title_"));
    title->setMinimumHeight(16);
    title->setMaximumHeight(20);
    texts->addWidget(title);
    if (!item.desc.isEmpty()) {
        auto* desc = new QLabel(item.desc, this);
        desc->setObjectName(QStringLiteral("label_gray_"));
        desc->setMinimumHeight(16);
        desc->setWordWrap(true);
        texts->addWidget(desc);
    }
    row->addLayout(texts, 1);
    // Texts and spacer both have stretch 1 and share the width the editor leaves; with a null
    // editor the texts get the whole row.
    if (editor) {
        row->addStretch(1);
        row->addWidget(editor, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
}

QString AbstractSettingItem::currentValue() const
{
    return CNCStateManager::getInstance().getValue(item.key, item.defaultValue.toString());
}
