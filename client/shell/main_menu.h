// The main window's menu. Every entry that names a hub control runs that control's handler, rights
// test included; the others open their screens here. Entries carry the object names of the design
// (N19, P_cghz, MenuItem2...).
#pragma once

class TForm1;

namespace main_menu {

void build(TForm1 &form);

// The entries that act by themselves rather than through a hub control.
void N65Click(); // "返厂维修"
void N43Click(); // "维修类别设置"
void N44Click(); // "故障描述设置"
void N4Click();  // "分店设置"
void N49Click(); // "车身颜色设置"
void N51Click(); // "车辆信息查询"
void N60Click(); // "本单位信息"
void N62Click(); // "系统初始化"
void N48Click(); // "更新所有微信用户"
void N63Click(); // "升级数据库": admin only
void N47Click(); // "软件帮助"
void N66Click(); // "公众号设置"

} // namespace main_menu
