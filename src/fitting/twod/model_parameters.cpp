/*
 * Prepares the interactive definition of the model and turns its outcome into the fit's parameter
 * list. The memory is first filled with the data of the region, then TVO_INPUTMODEL subtracts
 * features from it as they are defined, and finally TVO_2DPARAMETER_LIST converts the definition.
 */
#include "fitting/twod/model_parameters.h"

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fitting/twod/model_input.h"
#include "fitting/twod/parameter_list.h"

void TVO_GUI_PARAMETERS(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data,
                        talvo::IMAGE_RECORD& memory, int32_t max_parameters,
                        talvo::TVO_2DMODEL_DEFINITION& definition, talvo::TVO_2DFIT_MODEL_BLOCK& block,
                        talvo::TVO_2DFIT_PARAMETER_ARRAYS& parameters, talvo::TVO_2DFIT_DERIVED_RESULTS& results,
                        int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_GUI_PARAMETERS V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + status, kPosition);
  // The cross-check reports into its own variable, so its class can be added to the base before it
  // reaches the caller's status.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(data, memory, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, kPosition);

  IO_WRITE("INFO: As you input model features the model is built up. The intensity", status);
  IO_WRITE("      values used to initialise features are based on the data minus the", status);
  IO_WRITE("      current model value. It is recommended to select the most intense", status);
  IO_WRITE("      features first, followed by the next intense features, etc. If the", status);
  IO_WRITE("      background is large and is to fitted with a 2-D polynomial, this", status);
  IO_WRITE("      should be selected first, but initialised with a low order", status);
  IO_WRITE("      polynomial so not to fit too much to the other features", status);
  IO_WRITE(" ", status);

  // The residual of an empty model: the data themselves.
  const talvo::REGION_RECORD& r = data.roi;
  // Only the region is copied; the memory's pixels outside it keep their old values. Each record
  // computes its own index.
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) memory.data[memory.index(x, y)] = data.data[data.index(x, y)];
  // Peaks and the polynomial are drawn over the memory's region, so it has to be set before the
  // menu opens.
  memory.roi = data.roi;
  // The beam centre is the starting symmetry centre; the menu does not reset it, and a click
  // replaces it.
  definition.x_symmetry = experiment.x_beam;
  definition.y_symmetry = experiment.y_beam;

  TVO_INPUTMODEL(experiment, data, memory, definition, status);
  // After a bad status no list is built, so the block, parameters and results stay as the caller
  // passed them.
  if (status != talvo::STATUS_GOOD) return;
  TVO_2DPARAMETER_LIST(definition, max_parameters, block, parameters, results, status);
}
