/*
 * Lets screen readers read and press things that a window only paints. When a reader asks for the
 * window's client area, the handler notes which AccessibleItems answers for that window and hands
 * out a PaintedClient. This COM object fetches the items anew for each question about them, and
 * passes most questions about the window itself to the system's standard object. It holds the
 * window's handle and not the source, because a reader may keep it longer than the source lives. A
 * press takes the way back as a posted message, and the handler looks the item up again before
 * calling it.
 */
#include "AccessibleItems.h"

#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "Handles.h"
#include "LibraryCall.h"
#include "WideText.h"
#include "WinControl.h"

namespace {

// A screen reader pressed a button: posted to the window, which presses it.
UINT PressMessage() {
  // The system gives the same number for the same name and keeps it apart from other registered
  // names, so it does not collide with a control's own messages.
  static const UINT message = RegisterWindowMessageW(L"Sundrevel.AccessiblePress");
  return message;
}

// The windows that answer for painted items. A screen reader may hold an
// object after its window has gone: it finds nothing then. There are a
// few such windows at most.
using SourceOfWindow = std::pair<HWND, const AccessibleItems*>;
std::vector<SourceOfWindow>& Sources() {
  static std::vector<SourceOfWindow> sources;
  return sources;
}

std::vector<SourceOfWindow>::iterator SourceEntry(HWND window) {
  return std::find_if(Sources().begin(), Sources().end(), [window](const SourceOfWindow& entry) { return entry.first == window; });
}

// Null once the source has been destroyed, or when no reader has asked for this window; callers
// have to allow for it.
const AccessibleItems* SourceOf(HWND window) {
  const auto source = SourceEntry(window);
  return source == Sources().end() ? nullptr : source->second;
}

// One entry per window: a reader that asks again adds nothing, and a handle the system has used
// again is taken over from its former source.
void SetSource(HWND window, const AccessibleItems* items) {
  const auto source = SourceEntry(window);
  if (source == Sources().end()) {
    Sources().emplace_back(window, items);
  } else {
    source->second = items;
  }
}

// What screen readers need of oleacc and oleaut32, loaded when one first
// asks: a program that nobody reads aloud does not load them at start.
struct AccessibilityCalls {
  decltype(&CreateStdAccessibleObject) standardObject;
  decltype(&CreateStdAccessibleProxyW) standardProxy;
  decltype(&LresultFromObject) resultFromObject;
  decltype(&SysAllocStringLen) allocString;
};

// None when a call is missing.
const AccessibilityCalls* Accessibility() {
  // Looked up once, on the first call; a failure is remembered as well and not tried again.
  static const AccessibilityCalls calls{
      LibraryCall<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject"),
      LibraryCall<decltype(&CreateStdAccessibleProxyW)>(L"oleacc.dll", "CreateStdAccessibleProxyW"),
      LibraryCall<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
      LibraryCall<decltype(&SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen"),
  };
  return calls.standardObject && calls.standardProxy && calls.resultFromObject && calls.allocString ? &calls
                                                                                                   : nullptr;
}

// Only called once the calls were found.
HRESULT Text(std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // S_FALSE with a null string is how IAccessible says that there is no such text, which is not an
  // error.
  if (text.empty()) return S_FALSE;
  *out = Accessibility()->allocString(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The window's own accessible object, made by the system, answers for the
// window itself; this one answers for the items in it. As a COM object it
// deletes itself, as its own type: the interface's destructor is not
// virtual, and need not be.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// Children are numbers, not objects: 0 is the window and 1 is the first of Items(). A number means
// something only while the list keeps its order, so it is checked against a new list on each use.
class PaintedClient final : public IAccessible {
 public:
  PaintedClient(HWND window, ComPtr<IAccessible> standard) : window_(window), standard_(std::move(standard)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    // The three interfaces lie on one line of inheritance, so a single pointer serves them all and
    // a caller comparing IUnknown pointers finds the same object.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local, because references_ is gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: not offered.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: the window itself is the system's; its children are the items.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<long>(Items().size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;  // an item is an element, not an object
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (IsSelf(child)) {
      // The source may have gone since the reader got this object; the system's name for the
      // window is used then.
      const AccessibleItems* source = SourceOf(window_);
      return source ? Text(source->Name(), name) : standard_->get_accName(child, name);
    }
    const auto item = Item(child);
    return item ? Text(item->name, name) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (IsSelf(child)) return standard_->get_accValue(child, value);
    const auto item = Item(child);
    return item ? Text(item->value, value) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (IsSelf(child)) return standard_->get_accDescription(child, text);
    return Text(u"", text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (IsSelf(child)) {
      const AccessibleItems* source = SourceOf(window_);
      // A role of 0 means that the source sets none, and the window keeps the one the system gives
      // it.
      if (!source || !source->Role()) return standard_->get_accRole(child, role);
      if (!role) return E_INVALIDARG;
      role->vt = VT_I4;
      role->lVal = source->Role();
      return S_OK;
    }
    const auto item = Item(child);
    if (!item || !role) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = item->role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (IsSelf(child)) return standard_->get_accState(child, state);
    const auto item = Item(child);
    if (!item || !state) return E_INVALIDARG;
    state->vt = VT_I4;
    // An item with something to call on a press is reported as focusable, one without as read-only
    // text.
    state->lVal = item->press ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_READONLY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override { return Text(u"", text); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return Text(u"", text); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (IsSelf(child)) return standard_->get_accDefaultAction(child, action);
    const auto item = Item(child);
    return item ? Text(item->defaultAction, action) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return IsSelf(child) ? standard_->accSelect(flags, child) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* width, long* height, VARIANT child) override {
    if (IsSelf(child)) return standard_->accLocation(x, y, width, height, child);
    const auto item = Item(child);
    if (!item) return E_INVALIDARG;
    if (!x || !y || !width || !height) return E_POINTER;
    // Item bounds are in client coordinates, and readers want the screen's: with the client area
    // starting at 300, 200, an item at 10, 20 is reported at 310, 220. Width and height stay as
    // they are.
    POINT corner{item->bounds.Left, item->bounds.Top};
    ClientToScreen(window_, &corner);
    *x = corner.x;
    *y = corner.y;
    *width = item->bounds.Width();
    *height = item->bounds.Height();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return IsSelf(start) ? standard_->accNavigate(direction, start, end) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    if (!child) return E_POINTER;
    POINT at{x, y};
    ScreenToClient(window_, &at);
    const std::vector<AccessibleItem> items = Items();
    // The first item that contains the point wins, so where two overlap the earlier one is
    // reported. items[0] is answered as child 1, since 0 is the window.
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].bounds.Contains(at)) {
        child->vt = VT_I4;
        child->lVal = static_cast<long>(i + 1);
        return S_OK;
      }
    }
    // Takes the screen coordinates as they came, not the converted point.
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (IsSelf(child)) return standard_->accDoDefaultAction(child);
    const auto item = Item(child);
    // Checked here so that the reader gets an error for an item that cannot be pressed. The
    // handler checks again, as the items may have changed by the time the message arrives.
    if (!item || !item->press) return DISP_E_MEMBERNOTFOUND;
    // Not inside the screen reader's call: the program goes on when it has
    // answered.
    PostMessageW(window_, PressMessage(), static_cast<WPARAM>(child.lVal), 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

  std::vector<AccessibleItem> Items() const {
    const AccessibleItems* source = SourceOf(window_);
    if (!source) return {};
    // An exception must not leave a COM method: the caller may be in another language or process.
    // An empty list makes every item number invalid.
    try {
      return source->Items();
    } catch (...) {
      return {};  // no memory: nothing painted is told of
    }
  }

  std::optional<AccessibleItem> Item(const VARIANT& child) const {
    // Numbers run from 1 to the count: of three items, 3 is items[2] and 4 is refused. Negative
    // numbers are turned away before the cast, which would make them huge.
    if (child.vt != VT_I4 || child.lVal <= CHILDID_SELF) return std::nullopt;
    std::vector<AccessibleItem> items = Items();
    if (static_cast<std::size_t>(child.lVal) > items.size()) return std::nullopt;
    return std::move(items[static_cast<std::size_t>(child.lVal) - 1]);
  }

  HWND window_;
  ComPtr<IAccessible> standard_;
  // Starts at 1, the reference of whoever made the object, who must release it.
  ULONG references_ = 1;
};

}  // namespace

AccessibleItems::AccessibleItems(TWinControl& window, std::u16string name, Source items, long role)
    : window_(window), name_(std::move(name)), items_(std::move(items)), role_(role) {
  window_.OnMessage(PressMessage(), [this](TMessage& message) {
    // A list of its own keeps the called function alive while it runs, even if the press makes the
    // window replace its items. An index of 0 or beyond the end, or an item no longer pressable,
    // is passed over in silence.
    const std::vector<AccessibleItem> now = items_();
    const auto index = static_cast<std::size_t>(message.WParam);
    if (index >= 1 && index <= now.size() && now[index - 1].press) now[index - 1].press();
  });
  window_.OnMessage(WM_GETOBJECT, [this](TMessage& message) {
    const HWND handle = window_.Handle();
    // Other parts of the system ask for other objects: only a reader's
    // request for the client area loads oleacc.
    const AccessibilityCalls* calls =
        static_cast<LONG>(message.LParam) == OBJID_CLIENT ? Accessibility() : nullptr;
    if (!calls) {
      message.Result = DefWindowProcW(handle, message.Msg, message.WParam, message.LParam);
      return;
    }
    // Noted before the object is made, since the object finds its source by the handle alone. Done
    // at each request, it also covers a window that was created again with another handle.
    SetSource(handle, this);
    IAccessible* made = nullptr;
    if (FAILED(calls->standardObject(handle, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&made)))) {
      return;
    }
    // Takes over the reference the call returned; from here the painted object owns the standard
    // one and releases it with itself.
    ComPtr<IAccessible> standard(made);
    auto* client = new PaintedClient(handle, std::move(standard));
    message.Result = calls->resultFromObject(IID_IAccessible, message.WParam, client);
    // The result holds a reference of its own for the reader. Dropping the maker's here lets the
    // reader's last release delete the object; if no result could be made, it is deleted now.
    client->Release();
  });
}

AccessibleItems::~AccessibleItems() {
  // Looked for by source and not by handle: the window may be gone already, or may have had
  // several handles, each with an entry.
  std::erase_if(Sources(), [this](const SourceOfWindow& entry) { return entry.second == this; });
}

void AccessibleItems::NameChanged(int item) {
  // Without a window there is no reader to tell. The item is numbered as in the answers above,
  // from 1, with 0 for the window itself.
  if (window_.HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_.Handle(), OBJID_CLIENT, item);
}

// On false the message's result is untouched, and the caller still has to answer it.
bool AnswerAsPushButton(HWND window, TMessage& message) {
  const AccessibilityCalls* calls = static_cast<LONG>(message.LParam) == OBJID_CLIENT ? Accessibility() : nullptr;
  IAccessible* made = nullptr;
  // The missing calls are tested first, since the second half goes through that pointer. The proxy
  // is asked for by the class name Button, so a window of another class is described as the system
  // describes its own buttons.
  if (!calls ||
      FAILED(calls->standardProxy(window, L"Button", OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&made)))) {
    return false;
  }
  // Releases this function's reference on return; the result made below has its own.
  const ComPtr<IAccessible> button(made);
  message.Result = calls->resultFromObject(IID_IAccessible, message.WParam, made);
  return true;
}
