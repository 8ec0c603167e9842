// The actions of the keyboard commands that the dispatcher performs with
// routines that are present: data-record operations, memory, program arrays,
// logs, macros, texts, help and information.
#pragma once

#include <cstdint>

#include "main/interface/command_table.h"

namespace talvo::command {

// Data, memory and program arrays.
void add(command_context& c, int32_t& status);
// The actions share one parameter list because the command table stores the functions themselves
// in its rows; a different signature here no longer fits its row. Like "ADD", this one lists "123"
// as the records it needs.
void subtract(command_context& c, int32_t& status);
void multiply(command_context& c, int32_t& status);
void clear_data(command_context& c, int32_t& status);
void store(command_context& c, int32_t& status);
// Its row is the only one with "R" in the records column, and "FIT" is offered afterwards.
void recall(command_context& c, int32_t& status);
void dimensions(command_context& c, int32_t& status);
void exchange(command_context& c, int32_t& status);
void full_region(command_context& c, int32_t& status);
// Shares the records entry "16" with variances_definition; the other data commands list different
// needs.
void v2c(command_context& c, int32_t& status);
void poissonian_noise(command_context& c, int32_t& status);
void weighted_average(command_context& c, int32_t& status);
// The rows of extend, filter and fit list no needed records, so the table does not demand current
// data before these three run.
void extend(command_context& c, int32_t& status);
void filter(command_context& c, int32_t& status);
void fit(command_context& c, int32_t& status);
void interpolation_1d(command_context& c, int32_t& status);

// Files.
void input_data(command_context& c, int32_t& status);
void output_data(command_context& c, int32_t& status);
void load_mask(command_context& c, int32_t& status);

// Calculator, experiment geometry and its refinement from powder rings.
void calculator(command_context& c, int32_t& status);
void geometry(command_context& c, int32_t& status);
void load_geometry(command_context& c, int32_t& status);

// Crystallography calculators.
void unit_cell_parameters(command_context& c, int32_t& status);
// The keyword in the table has an apostrophe and a blank, "BRAGGS' EQUATION"; the match is exact,
// so both count.
void braggs_equation(command_context& c, int32_t& status);
void diffraction_pattern(command_context& c, int32_t& status);
void save_geometry(command_context& c, int32_t& status);
void calibrant(command_context& c, int32_t& status);
void tilt(command_context& c, int32_t& status);

// Macro language: variables, questions, messages and sequences.
void define_variable(command_context& c, int32_t& status);
void undefine_variable(command_context& c, int32_t& status);
void list_variables(command_context& c, int32_t& status);
void i2c(command_context& c, int32_t& status);
void concatenation(command_context& c, int32_t& status);
void deduce_file_sequence(command_context& c, int32_t& status);
void message(command_context& c, int32_t& status);
// The namespace keeps this and wait apart from the system functions of the same names, so calls
// from outside need the qualifier.
void sleep(command_context& c, int32_t& status);
void question(command_context& c, int32_t& status);
void sequence(command_context& c, int32_t& status);

// Image processing.
void autocorrelation(command_context& c, int32_t& status);
void block_copy(command_context& c, int32_t& status);
// Runs for both "BLUR" and "SMOOTH", which also offer the same next command.
void blur(command_context& c, int32_t& status);
void cadd(command_context& c, int32_t& status);
void cdivide(command_context& c, int32_t& status);
void cmultiply(command_context& c, int32_t& status);
// Lists no needed records, so it can be the first data command of a session.
void create_data(command_context& c, int32_t& status);
void divide(command_context& c, int32_t& status);
void flip(command_context& c, int32_t& status);
void gaussian(command_context& c, int32_t& status);
void histogram(command_context& c, int32_t& status);
void logarithm(command_context& c, int32_t& status);
void median_filter(command_context& c, int32_t& status);
void move_rotate(command_context& c, int32_t& status);
void normalise(command_context& c, int32_t& status);
// Also the routine of "ROI"; "REGION" goes to a graphics routine instead.
void pixel_region(command_context& c, int32_t& status);
void powder_ring(command_context& c, int32_t& status);
void power_spectrum(command_context& c, int32_t& status);
void raise_to_power(command_context& c, int32_t& status);
// One routine behind two spellings, "REBIN" and "RE-BIN", each with a row of its own so that
// either is found by exact match.
void rebin(command_context& c, int32_t& status);
void reflect(command_context& c, int32_t& status);
void select_pixel(command_context& c, int32_t& status);
void set_pixel_value(command_context& c, int32_t& status);
void spatial_filter(command_context& c, int32_t& status);
void statistics(command_context& c, int32_t& status);
void threshold(command_context& c, int32_t& status);
void transpose(command_context& c, int32_t& status);

// Corrections, linearisations and study tools of the current data.
void offset_scale(command_context& c, int32_t& status);
void variances_definition(command_context& c, int32_t& status);
void surface_interpolation(command_context& c, int32_t& status);
void symmetric_function(command_context& c, int32_t& status);
void polarisation_effect(command_context& c, int32_t& status);
void fuji_linearisation(command_context& c, int32_t& status);
void linearise_film(command_context& c, int32_t& status);
void predictor(command_context& c, int32_t& status);
void entropy(command_context& c, int32_t& status);

// Display, texts, macros, logs and utilities.
void list_commands(command_context& c, int32_t& status);
// Serves "EXIT" and "QUIT". Together with close_log these are the rows whose next command is
// marked as NEXT_BY_ACTION instead of being fixed in the table.
void exit_program(command_context& c, int32_t& status);
void help(command_context& c, int32_t& status);
void changes(command_context& c, int32_t& status);
void banner(command_context& c, int32_t& status);
// The graphical top menu, entered from the keyboard.
void gui(command_context& c, int32_t& status);
void close_log(command_context& c, int32_t& status);
void open_log(command_context& c, int32_t& status);
// Serves "MACRO" and "RUN MACRO" alike.
void run_macro(command_context& c, int32_t& status);
// Offers "INPUT DATA" next, while stop_macro offers "SEQUENCE", which follows the usual course of
// recording a macro and then running it over files.
void start_macro(command_context& c, int32_t& status);
void stop_macro(command_context& c, int32_t& status);
void title(command_context& c, int32_t& status);
void x_label(command_context& c, int32_t& status);
void y_label(command_context& c, int32_t& status);
void z_label(command_context& c, int32_t& status);
// Serves "PAUSE" as well as "WAIT".
void wait(command_context& c, int32_t& status);
void fast_image(command_context& c, int32_t& status);
void zz_test(command_context& c, int32_t& status);
void information(command_context& c, int32_t& status);
void internal_memory(command_context& c, int32_t& status);
void stop_watch(command_context& c, int32_t& status);
// Lists "51" as its needed records, as plot_data does, where contour_plot lists "1" alone.
void image(command_context& c, int32_t& status);
void plot_data(command_context& c, int32_t& status);
// The colour table asked for, loaded and kept in the database; the contour
// plot of the current data (a single row as a curve).
void colour_table(command_context& c, int32_t& status);
void contour_plot(command_context& c, int32_t& status);

}  // namespace talvo::command
