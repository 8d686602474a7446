// Both windows' skins put together from the controls, to look at and click
// under Wine: controls_demo [skin folder]. Closes after a minute.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Gdiplus.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"
#include "ug_imgTitle.h"

namespace {

std::string skinFolder = SUNDREVEL_SKIN_DIR;

// The callers pass the pointer of a temporary that is gone at the end of their statement, so a
// control must not keep that pointer.
std::unique_ptr<TPicture> Skin(const char* name) {
  std::ifstream file(skinFolder + "/" + name, std::ios::binary);
  // Binary mode keeps the PNG's bytes as they are; the empty braces are the end-of-stream
  // iterator.
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(std::make_unique<TPngImage>(std::move(bytes)));
  return picture;
}

class Window : public TCustomControl {
 public:
  Window(int x, int y, int width, int height) : TCustomControl(nullptr) { SetBounds(x, y, width, height); }
};

// The owner makes the panel, the parent is what it lies on. The bounds are edges within the
// parent: {248, 10, 314, 38} is 66 wide and 28 high.
TImgPanel& Panel(TWinControl& parent, TComponent& owner, const char* skin, TRect bounds) {
  auto& panel = owner.Make<TImgPanel>();
  panel.SetParent(&parent);
  panel.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  panel.SetPicture(Skin(skin).get());
  return panel;
}

Timgbutton& Button(TWinControl& parent, const char* skin, int x, int y, std::u16string hint) {
  auto& button = parent.Make<Timgbutton>();
  button.SetParent(&parent);
  // No size is given here, since the button takes that of one frame of its picture.
  button.SetBounds(x, y, 0, 0);
  button.SetPicture(Skin(skin).get());
  button.SetHint(std::move(hint));
  return button;
}

void BuildMain(Window& window) {
  auto& background = Panel(window, window, "main_background.png", {0, 0, 323, 175});
  auto& tray = Panel(background, window, "main_button_tray.png", {248, 10, 314, 38});
  // Places are counted from the tray bar: 2, 4 here is 250, 14 in the window.
  Button(tray, "main_button_settings.png", 2, 4, u"设置");
  Button(tray, "main_button_stop.png", 23, 4, u"停止任务");
  auto& close = Button(tray, "main_button_close.png", 44, 4, u"关闭窗口");
  // Ends the message loop, and so the demo with both its windows.
  close.OnClick = [] { PostQuitMessage(0); };
}

// Three bands fill the 303 x 363 window from the top: the title to 41, the body to 322, the bottom
// bar to 363.
void BuildSettings(Window& window) {
  auto& title = window.Make<TImgTitle>();
  title.SetBounds(0, 0, 303, 41);
  title.SetAlign(alTop);
  title.SetPicture(Skin("settings_title.png").get());
  title.SetCaption(u"任务设置...");
  Button(title, "settings_close_button.png", 265, 10, u"");
  auto& body = Panel(window, window, "settings_body.png", {0, 41, 303, 322});
  Panel(body, window, "settings_group_frame.png", {20, 16, 285, 57});
  Panel(body, window, "settings_group_frame.png", {20, 75, 285, 153});
  Panel(body, window, "settings_group_frame.png", {20, 168, 285, 265});
  auto& bottom = Panel(window, window, "settings_bottom_bar.png", {0, 322, 303, 363});
  auto& start = Button(bottom, "settings_start_button.png", 104, 2, u"");
  start.SetCaption(u"开始任务");
  start.SetShowCaption(true);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  if (commandLine && *commandLine) {
    const std::wstring folder(commandLine);
    // Each wide character becomes one char, so the folder's path has to be plain ASCII.
    skinFolder.assign(folder.begin(), folder.end());
  }
  // Stands before the windows so that it is destroyed after them, while their pictures may still
  // need GDI+.
  const GdiplusSession gdiplus;
  Window main(60, 60, 323, 175);
  BuildMain(main);
  main.SetCaption(u"Sundrevel demo main");
  Window settings(420, 40, 303, 363);
  BuildSettings(settings);
  settings.SetCaption(u"Sundrevel demo settings");
  // Asking for the handle creates the window.
  main.Handle();
  settings.Handle();
  // A timer without a window posts to the thread's queue. The loop ends at the first WM_TIMER it
  // takes out, whoever set it.
  SetTimer(nullptr, 0, 60000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
