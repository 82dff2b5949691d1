/*
 * Lays out a single label holding the row's title, with a layout of its own and no margins, and
 * never emits a value change.
 */
#include "ui/device/connection/SettingTitleItem.h"

#include <QHBoxLayout>
#include <QLabel>

SettingTitleItem::SettingTitleItem(const ParameterConfig& config, QWidget* parent)
    : AbstractSettingItem(config, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(config.title, this);
    title->setObjectName(QStringLiteral("label_title_"));
    title->setMinimumHeight(16);
    title->setMaximumHeight(20);
    row->addWidget(title);
}
