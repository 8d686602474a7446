#pragma once

#include <memory>
#include <string>
#include <vector>

class TWinControl;

// Something that an owner frees: an owner frees its components when it is
// destroyed itself, the last made first.
class TComponent {
 public:
  explicit TComponent(TComponent* owner) : owner_(owner) {}
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

  // What kind of component this is, where it matters (the program is built
  // without run-time type information).
  virtual TWinControl* AsWinControl() { return nullptr; }
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }

  // Makes a component that this one owns; T's constructor takes the owner.
  template <typename T, typename... Args>
  T& Make(Args&&... args) {
    auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& made = *component;
    components_.push_back(std::move(component));
    return made;
  }

 protected:
  // Frees the owned components now, the last made first.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::u16string name_;
  std::vector<std::unique_ptr<TComponent>> components_;
};
