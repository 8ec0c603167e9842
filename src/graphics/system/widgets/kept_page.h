// The page of the graphics window kept while a box covers it: the keeper
// takes a copy of the page when it is made and puts it back when it goes,
// so that the page underneath (a form, a question, a menu, the data) is
// whole again when the box closes, without its owner drawing it anew.
// Nothing is kept while the graphics window is not open.
#pragma once

namespace talvo {

class GsKeptPage {
 public:
  GsKeptPage();
  ~GsKeptPage();
  GsKeptPage(const GsKeptPage&) = delete;
  GsKeptPage& operator=(const GsKeptPage&) = delete;

 private:
  bool saved_ = false;
};

}  // namespace talvo
