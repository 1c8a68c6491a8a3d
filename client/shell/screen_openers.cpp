// The table of every screen reached from the main window, the registry of the screens that exist,
// and the opening rules: rights test first, then a tab, a modal run, or the notice for a function
// this version does not provide.
#include "shell/screen_openers.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "shell/U_Public_tabs.h"
#include "shell/registered_screens.h"

#include <QDialog>
#include <QHash>
#include <QLoggingCategory>
#include <QWidget>
#include <client_dataset.h>
#include <data_packet.h>
#include <exception>

using namespace Qt::Literals::StringLiterals;

// Defined at global scope, ahead of both namespaces, for showUnhandledError at the end. Qt's
// logging rules select messages by this name.
Q_LOGGING_CATEGORY(lcErrors, "wx.client.errors")

namespace screens {

namespace {

// Row for a tab screen. The screen name is written out because it can't be derived from the class:
// TF_FK goes with f_fk, and TF_S_HH with F_S_hh.
ScreenRef tab(const char16_t *className, const char16_t *screenName, const char16_t *caption)
{
    return {QString::fromUtf16(className), QString::fromUtf16(screenName), QString::fromUtf16(caption), Kind::Tab};
}

// Row for a modal screen; its screen name stays empty because openModal never reads one.
ScreenRef modal(const char16_t *className, const char16_t *caption)
{
    return {QString::fromUtf16(className), QString(), QString::fromUtf16(caption), Kind::Modal};
}

// Built on the first call and constant afterwards, so pointers and references to its rows, as find
// and known return them, stay valid until the program ends.
const QHash<QString, ScreenRef> &table()
{
    static const QHash<QString, ScreenRef> screens = [] {
        // Only raw material for the hash, so the order and grouping of rows have no effect on
        // lookup. Class names are matched case-sensitively: TF_p_DD is found, TF_P_DD is not.
        const ScreenRef all[] = {
            // purchasing
            tab(u"TF_P_Purchase", u"F_P_Purchase", u"配件入库单"),
            tab(u"TF_P_TH", u"F_P_TH", u"配件退货"),
            tab(u"TF_P_RKTH", u"F_P_RKTH", u"进退货查询"),
            tab(u"TF_FK", u"f_fk", u"付款账务"),
            tab(u"TF_p_DD", u"F_p_DD", u"采购订单"),
            tab(u"TF_P_cghz", u"F_P_cghz", u"采购汇总报表"),
            tab(u"TF_p_ghsspxs", u"F_p_ghsspxs", u"供货商商品销售查询"),
            tab(u"TF_p_ghssjgz", u"F_p_ghssjgz", u"供货商事件跟踪"),
            tab(u"TF_p_jjfx", u"F_p_jjfx", u"商品进价分析"),
            tab(u"TF_p_jhyfx", u"F_p_jhyfx", u"商品进货月分析"),
            tab(u"TFzhcx", u"fzhcx", u"经营历程"),
            tab(u"TF_Temp_dj", u"F_Temp_dj", u"查询临时保存单"),
            // sales
            tab(u"TF_S_XS", u"F_S_XS", u"配件销售"),
            tab(u"TF_S_XSTH", u"F_S_XSTH", u"销售退货"),
            tab(u"TF_S_XS_TH", u"F_S_XS_TH", u"销售及退货查询"),
            tab(u"TF_SK", u"F_SK", u"收款账务"),
            tab(u"TF_S_HH", u"F_S_hh", u"销售换货"),
            tab(u"TF_S_DD", u"F_s_DD", u"销售订单"),
            tab(u"TF_TempSpxxCx", u"F_TempSpxxCx", u"临时配件销售查询"),
            tab(u"TF_s_xshz", u"F_s_xshz", u"销售汇总报表"),
            tab(u"TF_spxsfx", u"F_spxsfx", u"商品销售分析"),
            tab(u"TF_s_khxsfx", u"F_s_khxsfx", u"客户销售跟踪分析"),
            tab(u"TF_s_khxfnl", u"F_s_khxfnl", u"客户消费能力排行"),
            tab(u"TF_s_zxsptj", u"F_s_zxsptj", u"滞销商品查询"),
            tab(u"TF_s_ygxsfx", u"F_s_ygxsfx", u"员工销售能力分析"),
            tab(u"TF_s_khsjgz", u"F_s_khsjgz", u"客户事件跟踪"),
            tab(u"TF_s_xsrb", u"F_s_xsrb", u"销售日报"),
            tab(u"TF_s_xsyb", u"F_s_xsyb", u"销售月报"),
            tab(u"TF_s_xsyfx", u"F_s_xsyfx", u"商品销售月分析"),
            tab(u"TF_hygztj", u"F_hygztj", u"会员跟踪统计"),
            modal(u"TF_fcwx", u"配件返厂维修"),
            // repair workshop
            tab(u"TF_wx_Quotations", u"F_wx_Quotations", u"估价单"),
            tab(u"TF_wx_wxd", u"F_wx_wxd", u"快修单"),
            tab(u"TF_wx_cx", u"F_wx_cx", u"维修查询"),
            tab(u"TF_wx_pgd", u"F_wx_pgd", u"派工单"),
            tab(u"TF_wx_wxll", u"F_wx_wxll", u"维修领料单"),
            tab(u"TF_wx_fyjs", u"F_wx_fyjs", u"费用结算单"),
            tab(u"TF_wx_QuotationsCX", u"F_wx_QuotationsCX", u"估价单查询"),
            tab(u"TF_PgdCX", u"F_PgdCX", u"派工单查询"),
            tab(u"TF_LldCx", u"F_LldCx", u"领料单查询"),
            tab(u"TF_jfgl", u"F_jfgl", u"积分管理"),
            tab(u"TF_Clxx", u"F_Clxx", u"车辆信息查询"),
            tab(u"TF_Wx_Jcd", u"F_Wx_Jcd", u"接车单"),
            modal(u"TF_wx_wxlb", u"维修类别"),
            modal(u"TF_wx_gzms", u"故障描述"),
            modal(u"TF_Temp_djWx", u"临时保存维修单"),
            // member consumption and car care
            tab(u"TF_Hyxf", u"F_Hyxf", u"会员消费"),
            tab(u"TF_member_hycz", u"F_member_hycz", u"会员储值管理"),
            tab(u"TF_B_Package", u"F_B_Package", u"套餐信息"),
            modal(u"TF_B_Package_Add", u"添加套餐"),
            tab(u"TF_Member", u"F_Member", u"会员信息"),
            tab(u"TF_member_hyjf", u"F_member_hyjf", u"会员积分管理"),
            tab(u"TF_R_Zhtj", u"F_R_Zhtj", u"综合统计"),
            tab(u"TF_R_Hyxftj", u"F_R_Hyxftj", u"会员消费统计"),
            tab(u"TF_R_Hyxffx", u"F_R_Hyxffx", u"会员消费分析"),
            tab(u"TF_ygyj", u"F_ygyj", u"员工业绩查询"),
            tab(u"TF_R_Ygtc", u"F_R_Ygtc", u"员工提成统计"),
            tab(u"TF_Hyyycx", u"F_Hyyycx", u"车辆预约查询"),
            modal(u"TF_S_Parameter", u"系统参数"),
            modal(u"TF_Member_Temp", u"意向会员管理"),
            // inventory
            tab(u"TF_KC_Stock", u"F_KC_Stock", u"库存综合查询"),
            tab(u"TF_KC_Change", u"F_KC_Change", u"库存调拔"),
            tab(u"TF_Bsd", u"F_Bsd", u"报损单"),
            tab(u"TF_Byd", u"F_Byd", u"报溢单"),
            tab(u"TF_KcPd", u"F_KcPd", u"库存盘点"),
            tab(u"TF_KC_ChangeCX", u"F_KC_ChangeCX", u"库存调拔查询"),
            tab(u"TF_BsByCX", u"F_BsByCX", u"报损报溢查询"),
            tab(u"TF_KC_BJ", u"F_KC_BJ", u"库存报警"),
            tab(u"TF_kc_kcfbqk", u"F_kc_kcfbqk", u"库存分布情况"),
            tab(u"TF_kc_jxcbdqk", u"F_kc_jxcbdqk", u"进销存变动情况"),
            tab(u"TF_Kc_Spyk", u"F_Kc_Spyk", u"商品移库"),
            // members
            tab(u"TF_member_hylx", u"F_member_hylx", u"会员类型设置"),
            tab(u"TF_member_jffa", u"F_member_jffa", u"积分方案设置"),
            tab(u"TF_MemberXF", u"F_MemberXF", u"会员消费统计"),
            modal(u"TF_ic", u"会员IC卡设置"),
            modal(u"TF_jfsz", u"积分设置"),
            // money and reports
            tab(u"TF_yybb", u"F_yybb", u"营业报表"),
            modal(u"TF_Money_Out", u"费用支出"),
            modal(u"TF_Money_In", u"其它收入"),
            modal(u"TF_Money_Yh", u"现金银行"),
            modal(u"TF_Money_Jyqk", u"经营情况表(利润表)"),
            modal(u"TF_Remind", u"提醒查询"),
            modal(u"TF_jb", u"当班营业数据"),
            // settings
            tab(u"TF_Part", u"F_Part", u"配件信息"),
            tab(u"TF_Set_Provide", u"F_Set_Provide", u"供货商设置"),
            tab(u"TF_Set_Customer", u"F_Set_Customer", u"客户信息"),
            tab(u"TF_Set_Personnel", u"F_Set_Personnel", u"员工设置"),
            tab(u"TF_SetItems", u"F_SetItems", u"服务项目"),
            tab(u"TF_PartBegin", u"F_PartBegin", u"配件期初建账"),
            tab(u"TF_Set_BarCode", u"F_Set_BarCode", u"条码打印"),
            modal(u"TF_Set_WareHouse", u"仓库设置"),
            modal(u"TF_Set_Use", u"操作员设置"),
            modal(u"TF_Set_Other", u"其它设置"),
            modal(u"TF_Set_Parameter", u"参数设置"),
            modal(u"TF_Report", u"报表设计"),
            modal(u"TF_Set_Settlement", u"付款方式(现金银行)设置"),
            modal(u"TF_Set_SettlementAdd", u"付款方式"),
            modal(u"TF_Set_CustomerAdd", u"添加客户"),
            modal(u"TF_Customer_ChangeID", u"更换客户编号"),
            modal(u"TF_InputCustomer", u"导入客户信息"),
            modal(u"TF_Set_PersonnelAdd", u"添加员工"),
            modal(u"TF_ygtc", u"员工提成设置"),
            modal(u"TF_Log", u"查看日志"),
            modal(u"TF_Chain", u"分店设置"),
            modal(u"TF_Unit", u"编辑信息"),
            modal(u"TF_Company", u"本单位基本信息"),
            modal(u"TF_Set_Initialization", u"系统初始化"),
            modal(u"TF_SetItemsAdd", u"添加服务项目"),
            modal(u"TF_Items_ChangeID", u"更换服务项目编号"),
            modal(u"TF_Items_Hyzk", u"按会员类型设置折扣"),
            modal(u"TF_InputItems", u"导入维修项目"),
            modal(u"TF_PartBeginAdd", u"期初库存录入"),
            modal(u"TF_Qcjz_in", u"导入期初商品数量"),
            modal(u"TF_sl", u"输入配件数量"),
            modal(u"TF_SelectPrice", u"选择价格"),
            modal(u"TF_SelectSPck", u"选择配件"),
            modal(u"TF_Sl_Ck", u"输入金额或配件数量"),
            modal(u"TF_TempSpxx", u"销售临时配件"),
            modal(u"TF_Hint", u"保存单据提示"),
            modal(u"TF_bdzk", u"设置本单折扣"),
            modal(u"TF_Delete_dj", u"删除单据"),
            modal(u"TF_wx_fjz", u"反结账"),
            modal(u"TF_Set_ProvideAdd", u"添加供货商"),
            modal(u"TF_PartBasic", u"添加配件信息"),
            // pickers
            modal(u"TF_SelectKh", u"选择客户"),
            modal(u"TF_SelectGhs", u"选择供货商"),
            modal(u"TF_SelectSP", u"选择配件"),
            modal(u"TF_SelectSP1", u"选择配件"),
            modal(u"TF_Excel_IN", u"导入Excel文件"),
            modal(u"TF_SelectMember", u"选择会员"),
            modal(u"TF_SET_UpdateDB", u"升级数据库"),
            modal(u"TF_WxGzh", u"微信公众号设置"),
            modal(u"TF_Set_Dzda", u"汽车电子档案设置"),
            modal(u"TF_BaiDuApi", u"扫描车牌接口设置"),
            // messaging
            modal(u"TF_SMS", u"短信群发"),
            modal(u"TF_Hyyy", u"微信公众号会员预约"),
            modal(u"TF_Hyyy_Yynr", u"预约内容"),
        };
        QHash<QString, ScreenRef> byClass;
        for (const ScreenRef &screen : all) {
            // insert replaces an existing key, so a class listed twice would silently keep just
            // its last row; each class belongs here once.
            byClass.insert(screen.className, screen);
        }
        return byClass;
    }();
    return screens;
}

// A static inside a function exists from its first use, so a factory can be registered even during
// static initialisation, whatever the order of the source files.
QHash<QString, TabFactory> &tabFactories()
{
    static QHash<QString, TabFactory> factories;
    return factories;
}

// Kept apart from the tab factories: openTab looks only there and openModal only here, so a class
// registered for the other kind gets the notice.
QHash<QString, ModalFactory> &modalFactories()
{
    static QHash<QString, ModalFactory> factories;
    return factories;
}

// The screen for an opener. A class missing from the table is a programming error; it is reported
// like any other error rather than opening nothing silently.
const ScreenRef &known(QStringView className)
{
    const ScreenRef *screen = find(className);
    if (!screen) {
        throw core::ClientError(u"未知的窗口："_s + className.toString());
    }
    return *screen;
}

// Group 0 short-circuits, so checkRight isn't called and the position is ignored. For example,
// N43Click arrives as 0/0 and passes at once, while N65Click arrives as 3/8 and gets the answer of
// checkRight(3, 8).
bool allowed(int group, int position)
{
    return group == 0 || core::checkRight(group, position);
}

} // namespace

const ScreenRef *find(QStringView className)
{
    // The hash is keyed by QString, hence the conversion of the view. The result points into the
    // static table, so the caller must not free it.
    const auto it = table().constFind(className.toString());
    return it == table().constEnd() ? nullptr : &*it;
}

// Registering a class again replaces its factory. The name isn't checked against the table: a
// class without a row there counts as available, yet opening it ends in the error from known.
void registerTabScreen(const QString &className, TabFactory factory)
{
    tabFactories().insert(className, std::move(factory));
}

void registerModalScreen(const QString &className, ModalFactory factory)
{
    modalFactories().insert(className, std::move(factory));
}

// Clears both registries, since the caller doesn't say which kind it was; removing an absent name
// does nothing. The table row stays, so opening the class shows the notice again.
void unregisterScreen(const QString &className)
{
    tabFactories().remove(className);
    modalFactories().remove(className);
}

// Looks at both registries and neither at the table nor at rights, so true does not mean that the
// current operator may open the screen.
bool isAvailable(QStringView className)
{
    const QString name = className.toString();
    return tabFactories().contains(name) || modalFactories().contains(name);
}

QStringList registeredTabScreens()
{
    QStringList names = tabFactories().keys();
    // QHash returns its keys in no defined order; sorting makes the result repeatable.
    names.sort();
    return names;
}

QString notAvailableText(const QString &caption)
{
    return u"此版本尚未提供该功能："_s + caption;
}

void notAvailable(const QString &caption)
{
    core::dialogs().inform(notAvailableText(caption), u"系统信息"_s);
}

// Returns nullptr for an unknown class, a refused right, a missing factory or a null result of
// Load_TabSheet. Errors are displayed inside and don't reach the caller, who has only the pointer
// to go by.
QWidget *openTab(QStringView className, int group, int position, const QString &tabCaption,
                 const std::function<void(QWidget &)> &after)
{
    QWidget *opened = nullptr;
    core::runGuarded([&] {
        // The order decides what the operator sees: an unknown class is reported even without the
        // right, and a refused right comes before the notice about a missing screen.
        const ScreenRef &screen = known(className);
        if (!allowed(group, position)) {
            return;
        }
        // constFind, unlike operator[], adds no empty factory for a missing class, which would
        // make isAvailable answer true from then on.
        const auto factory = tabFactories().constFind(screen.className);
        if (factory == tabFactories().constEnd()) {
            notAvailable(screen.caption);
            return;
        }
        // The factory is handed over uncalled, together with the screen name, so that an already
        // open tab can be activated without building a second screen.
        opened = U_Public::Load_TabSheet(*factory, screen.screenName, tabCaption);
        // Since the tab may have been open before, `after` must cope with a screen already in use.
        // If it throws, the error is shown and the opened tab is still returned.
        if (opened && after) {
            after(*opened);
        }
    });
    return opened;
}

// Runs the dialog to its end before returning, so true means it was shown and closed again, not
// that the operator accepted it; the result code reaches only `read`.
bool openModal(QStringView className, int group, int position, const std::function<void(QDialog &)> &prepare,
               const ModalReader &read)
{
    bool shown = false;
    core::runGuarded([&] {
        const ScreenRef &screen = known(className);
        if (!allowed(group, position)) {
            return;
        }
        const auto factory = modalFactories().constFind(screen.className);
        if (factory == modalFactories().constEnd()) {
            notAvailable(screen.caption);
            return;
        }
        // Owns the dialog until the end of this lambda, so it outlives `read` and is also freed
        // when `prepare`, the run or `read` throws.
        std::unique_ptr<QDialog> dialog;
        {
            // The inner block ends the wait cursor as soon as the dialog is built; without it the
            // cursor object would live on through the whole modal run.
            const core::WaitCursor wait;
            dialog = (*factory)();
        }
        // A factory may return null to call the opening off; the caller then gets false, and no
        // notice is shown from here.
        if (!dialog) {
            return;
        }
        if (prepare) {
            prepare(*dialog);
        }
        const int result = core::dialogs().exec(*dialog);
        // Set between the run and `read`: an exception during the run leaves false, while one
        // thrown by `read` still reports the dialog as shown.
        shown = true;
        // Called for a rejected dialog too, so the reader has to check the result before it takes
        // values over.
        if (read) {
            read(*dialog, result);
        }
    });
    return shown;
}

// One shared instance, returned by reference so that its members can be assigned. Test a hook
// before calling it, because an empty std::function throws.
MainWindowHooks &hooks()
{
    static MainWindowHooks instance;
    return instance;
}

} // namespace screens

namespace core {

void showUnhandledError(const QString &message)
{
    // Logged before the box opens, so the record exists while the box is still waiting for the
    // operator. noquote writes the text without added quotes and escapes.
    qCCritical(lcErrors).noquote() << message;
    dialogs().error(message, systemTitle());
}

// Returns normally after an error too, so an action passes its outcome through captured variables,
// as `opened` and `shown` do above. When calls are nested, the innermost one shows the error and
// the outer ones notice nothing.
void runGuarded(const std::function<void()> &action)
{
    // Handlers are tried from top to bottom: the three types that carry their message in text()
    // stand ahead of the general std::exception, and the catch-all must be last.
    try {
        action();
    } catch (const DataSetError &e) {
        showUnhandledError(e.text());
    } catch (const PacketError &e) {
        showUnhandledError(e.text());
    } catch (const ClientError &e) {
        showUnhandledError(e.text());
    } catch (const std::exception &e) {
        // what() delivers plain bytes, read here in the system's local encoding.
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Anything not derived from std::exception carries no message that could be read here, so
        // a fixed text is shown.
        showUnhandledError(u"未知错误"_s);
    }
}

} // namespace core
