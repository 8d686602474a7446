#include "Sundrevel_set.h"

#include "Layout.h"
#include "Resources.h"
#include "Sundrevel_data.h"

namespace {

constexpr std::u16string_view StartCaption = u"开始任务";
constexpr std::u16string_view CancelCaption = u"取消任务";
constexpr int LowestMinutes = 5, HighestMinutes = 360;

}  // namespace

Tfm_set::Tfm_set(TComponent* owner, TaskScheduler& scheduler, const Clock& clock)
    : TForm(owner),
      ImgTitle1(Make<TImgTitle>()),
      ImgPanel1(Make<TImgPanel>()),
      ImgPanel2(Make<TImgPanel>()),
      ImgPanel3(Make<TImgPanel>()),
      ImgPanel4(Make<TImgPanel>()),
      ImgPanel5(Make<TImgPanel>()),
      rb_today(Make<TRadioButton>()),
      rb_everyday(Make<TRadioButton>()),
      rb_settime(Make<TRadioButton>()),
      ed_time(Make<TDateTimePicker>()),
      rb_addtime(Make<TRadioButton>()),
      ed_minuter(Make<TSpinEdit>()),
      rb_shutdown(Make<TRadioButton>()),
      rb_sleep(Make<TRadioButton>()),
      rb_reboot(Make<TRadioButton>()),
      rb_Monitor(Make<TRadioButton>()),
      btn_set(Make<Timgbutton>()),
      imgbutton3(Make<Timgbutton>()),
      scheduler_(scheduler),
      clock_(clock) {
  BuildLayout();
  Guarded([this] { FormCreate(); });
}

// The controls are placed in the order of the layout: it is their painting
// and tab order.
void Tfm_set::BuildLayout() {
  SetCaption(u"fm_set");
  SetBounds(0, 0, 303, 363);

  Place(ImgTitle1, *this, 0, 0, 303, 41);
  ImgTitle1.SetAlign(alTop);
  ImgTitle1.SetPicture(PngFromResource(L"SETTINGS_TITLE").get());
  ImgTitle1.SetCaption(u"任务设置...");
  Place(imgbutton3, ImgTitle1, 265, 10, 25, 25);
  imgbutton3.SetPicture(PngFromResource(L"SETTINGS_CLOSE_BUTTON").get());

  Place(ImgPanel1, *this, 0, 41, 303, 281);
  ImgPanel1.SetPicture(PngFromResource(L"SETTINGS_BODY").get());
  const auto group = PngFromResource(L"SETTINGS_GROUP_FRAME");

  Place(ImgPanel3, ImgPanel1, 20, 16, 265, 41);
  ImgPanel3.SetPicture(group.get());
  Place(rb_today, ImgPanel3, 42, 10, 113, 17);
  rb_today.SetCaption(u"今天");
  rb_today.SetChecked(true);
  Place(rb_everyday, ImgPanel3, 168, 10, 113, 17);
  rb_everyday.SetCaption(u"每天");

  Place(ImgPanel4, ImgPanel1, 20, 75, 265, 78);
  ImgPanel4.SetPicture(group.get());
  Place(rb_settime, ImgPanel4, 42, 16, 89, 17);
  rb_settime.SetCaption(u"指定时间：");
  rb_settime.SetChecked(true);
  Place(ed_time, ImgPanel4, 152, 16, 97, 21);
  Place(rb_addtime, ImgPanel4, 42, 48, 113, 17);
  rb_addtime.SetCaption(u"数分钟之后：");
  Place(ed_minuter, ImgPanel4, 152, 45, 97, 22);
  ed_minuter.SetLimits(LowestMinutes, HighestMinutes);
  ed_minuter.SetValue(30);

  Place(ImgPanel5, ImgPanel1, 20, 168, 265, 97);
  ImgPanel5.SetPicture(group.get());
  const struct {
    TRadioButton& button;
    int left, top;
    const char16_t* caption;
  } actions[] = {
      {rb_shutdown, 42, 24, u"关机"}, {rb_sleep, 168, 24, u"休眠"},
      {rb_reboot, 42, 64, u"重启"},   {rb_Monitor, 168, 64, u"关闭显示器"},
  };
  for (const auto& item : actions) {
    Place(item.button, ImgPanel5, item.left, item.top, 113, 17);
    item.button.SetCaption(item.caption);
  }
  rb_shutdown.SetChecked(true);

  Place(ImgPanel2, *this, 0, 322, 303, 41);
  ImgPanel2.SetAlign(alBottom);
  ImgPanel2.SetPicture(PngFromResource(L"SETTINGS_BOTTOM_BAR").get());
  ImgPanel1.SetAlign(alClient);
  Place(btn_set, ImgPanel2, 104, 2, 100, 22);
  btn_set.SetPicture(PngFromResource(L"SETTINGS_START_BUTTON").get());
  btn_set.SetCaption(std::u16string(StartCaption));
  btn_set.SetShowCaption(true);

  btn_set.OnClick = [this] { btn_setClick(); };
  imgbutton3.OnClick = [this] { imgbutton3Click(); };
  ImgTitle1.OnMouseMove = [this](TShiftState shift, int x, int y) { ImgTitle1MouseMove(shift, x, y); };
  ImgPanel1.OnMouseMove = [this](TShiftState shift, int x, int y) { ImgTitle1MouseMove(shift, x, y); };
}

void Tfm_set::FormCreate() {
  // The region then belongs to the system.
  SetWindowRgn(Handle(), CreateRoundRectRgn(2, 1, Width(), Height(), 5, 5), TRUE);
}

POINT Tfm_set::FirstPlace() const {
  const TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return TForm::FirstPlace();
  return KeptOnDesktop({main->Left() + (main->Width() - Width()) / 2,
                        main->Top() + (main->Height() - Height()) / 2});
}

void Tfm_set::FormShow() {
  if (!ShutData || !ShutData->Enabed) {
    ed_time.SetValue(clock_.Now() + 30.0 / (24 * 60));
    btn_set.SetCaption(std::u16string(StartCaption));
    return;
  }
  (ShutData->EveryDay ? rb_everyday : rb_today).SetChecked(true);
  ed_time.SetValue(ShutData->LastTime);
  switch (ShutData->Action) {
    case actReboot: rb_reboot.SetChecked(true); break;
    case actSleep: rb_sleep.SetChecked(true); break;
    case actMonitorOff: rb_Monitor.SetChecked(true); break;
    default: rb_shutdown.SetChecked(true); break;
  }
  btn_set.SetCaption(std::u16string(CancelCaption));
}

void Tfm_set::ImgTitle1MouseMove(TShiftState shift, int, int) {
  DragWithMouse(shift);
}

void Tfm_set::imgbutton3Click() {
  Close();
}

void Tfm_set::btn_setClick() {
  // The caption (and closing) come first: a store that fails is reported,
  // but the task is armed, or cancelled, all the same.
  if (ShutData && ShutData->Enabed) {
    btn_set.SetCaption(std::u16string(StartCaption));
    scheduler_.CancelTask(CancelFrom::SettingsWindow);
    return;
  }
  const TaskChoice choice = Choice();
  btn_set.SetCaption(std::u16string(CancelCaption));
  Close();
  scheduler_.StartTask(choice);
}

// The buttons are looked at in this order; the last one checked wins.
TaskChoice Tfm_set::Choice() const {
  TaskChoice choice{
      .everyDay = rb_everyday.Checked(),
      .useClockTime = rb_settime.Checked(),
      .clockValue = ed_time.Value(),
      .minutes = ed_minuter.Value(),
      .action = actShutdown,
  };
  if (rb_reboot.Checked()) choice.action = actReboot;
  if (rb_sleep.Checked()) choice.action = actSleep;
  if (rb_Monitor.Checked()) choice.action = actMonitorOff;
  return choice;
}
