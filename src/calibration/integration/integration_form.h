// The integration parameters form: the experiment geometry, then how the
// image is to be integrated, then (with parallax correction) the detection
// layer; and what the re-binning needs, worked out from the answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The answers of the integration form, its 12 items in order.
namespace talvo {
struct integration_form_answers {
  int32_t scan_type = 1;
  bool conserve_intensity = false;
  bool correct_polarisation = false;
  float polarisation = 0.0f;
  bool geometrical_correction = true;
  float maximum_angle = 0.0f;  // degrees
  int32_t bins = 0;
  float maximum_d = 20.0f;
  bool save_parameters = false;
  std::string parameters_file;
  bool use_lut = true;
  bool parallax = false;
};

// The answers edited in the integration form; false when the form was
// cancelled (status good) or failed (status bad), the answers then as they
// were. Scan bins are accepted within 2 ... maximum bins.
bool integration_form_shown(integration_form_answers& answers, int32_t maximum_bins, int32_t& status);
}  // namespace talvo

void TVO_INQ_INTEGRATE(bool azimuthal_detector, std::string_view input_file, const talvo::IMAGE_RECORD& current,
                       const talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& experiment, float inner_limit,
                       float& outer_limit, int32_t& scan_type, float& maximum_d, bool& conserve_intensity,
                       bool& geometrical_correction, float& maximum_2theta, int32_t& bins, int32_t& lorentz_type,
                       float& bin_width, float& range_end, bool& save_parameters, std::string& parameters_file,
                       bool& use_lut, bool& parallax, int32_t& status);
