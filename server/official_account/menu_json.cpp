/*
 * Checks a custom-menu JSON from the outside in and returns the first problem found as a message.
 * menuJsonProblem checks the frame and the counts, then hands each item that has no submenu, at
 * either level, to itemProblem, which takes the required keys from keysOfType. An empty string
 * means no problem at each step, so callers test for emptiness.
 */
#include "menu_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

// The messages in menuJsonProblem spell out these two limits as 3 and 5, so a change here needs a
// change there.
constexpr int maxFirstLevel = 3;
constexpr int maxSecondLevel = 5;

// The keys an item of this type must carry. An empty list means the type is unknown, which
// itemProblem reports, so a new type needs at least one key here.
QStringList keysOfType(const QString &type)
{
    if (type == u"media_id"_s) {
        return {u"media_id"_s};
    }
    if (type == u"view"_s) {
        return {u"url"_s};
    }
    if (type == u"miniprogram"_s) {
        return {u"url"_s, u"appid"_s, u"pagepath"_s};
    }
    if (type == u"click"_s) {
        return {u"key"_s};
    }
    return {};
}

QString itemProblem(const QJsonObject &item)
{
    // A missing name or one that is not a string reads as empty and gets the same message as a
    // blank one.
    const QString name = item.value(u"name"_s).toString();
    if (name.trimmed().isEmpty()) {
        return u"菜单名称不能为空！"_s;
    }
    const QStringList keys = keysOfType(item.value(u"type"_s).toString());
    if (keys.isEmpty()) {
        return u"菜单“%1”的类型不正确"_s.arg(name);
    }
    for (const QString &key : keys) {
        if (!item.value(key).isString() || item.value(key).toString().trimmed().isEmpty()) {
            return u"菜单“%1”缺少%2"_s.arg(name, key);
        }
    }
    return {};
}

} // namespace

QString menuJsonProblem(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Text that cannot be parsed gives a null document, which is not an object, so it ends here
    // too.
    if (!document.isObject() || !document.object().value(u"button"_s).isArray()) {
        return u"菜单JSON格式不正确"_s;
    }
    const QJsonArray buttons = document.object().value(u"button"_s).toArray();
    if (buttons.isEmpty()) {
        return u"菜单信息为空，不能保存！"_s;
    }
    if (buttons.size() > maxFirstLevel) {
        return u"一级菜单数量不能超过3个！"_s;
    }
    for (const QJsonValue &value : buttons) {
        // An entry that is not an object becomes an empty one and is reported as having no name.
        const QJsonObject button = value.toObject();
        // The presence of sub_button alone makes the entry a parent, which needs a name but no
        // type. An empty or non-array sub_button is then reported as a parent without children.
        if (!button.contains(u"sub_button"_s)) {
            if (const QString problem = itemProblem(button); !problem.isEmpty()) {
                return problem;
            }
            continue;
        }
        const QString name = button.value(u"name"_s).toString();
        if (name.trimmed().isEmpty()) {
            return u"菜单名称不能为空！"_s;
        }
        const QJsonArray children = button.value(u"sub_button"_s).toArray();
        if (children.isEmpty()) {
            return u"菜单“%1”没有二级菜单"_s.arg(name);
        }
        if (children.size() > maxSecondLevel) {
            return u"二级菜单数量不能超过5个！"_s;
        }
        for (const QJsonValue &child : children) {
            if (const QString problem = itemProblem(child.toObject()); !problem.isEmpty()) {
                return problem;
            }
        }
    }
    return {};
}

} // namespace official_account
