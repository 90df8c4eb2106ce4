/*
 * Saves the current frame as a PNG: the concrete backend's Capture fills an image, which is then
 * written out.
 */
#include "platform/render/Backend.h"

namespace engine::render {

bool Backend::Screenshot(const std::string& path, std::string* error) {
  PixelImage image;
  if (!Capture(image)) {
    if (error) *error = "cannot draw the frame";
    return false;
  }
  if (!image.SavePng(path)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine::render
