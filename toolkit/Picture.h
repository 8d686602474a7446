#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// An image in its own file format.
class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Appends the graphic's complete file to `stream`.
  virtual void SaveToStream(std::vector<std::uint8_t>& stream) const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
};

// A PNG picture, kept as its file.
class TPngImage : public TGraphic {
 public:
  // Throws AppError when `file` is not a PNG file.
  explicit TPngImage(std::vector<std::uint8_t> file);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SaveToStream(std::vector<std::uint8_t>& stream) const override;
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  std::vector<std::uint8_t> file_;
  int width_ = 0;
  int height_ = 0;
};

// Holds one graphic, or none, and tells of every change.
class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  const TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // Copies the source's graphic; no source, or one without a graphic,
  // empties this picture.
  void Assign(const TPicture* source);

  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  std::function<void()> OnChange;

 private:
  std::unique_ptr<TGraphic> graphic_;
};
