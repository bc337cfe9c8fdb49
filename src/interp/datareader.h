// The data reader: runs a DATA statement.  It reads the data file named by
// DATAFILENAME (or creates CREATE_OBS empty observations), applies the
// per-variable transformations and KEEPIF/DROPIF tests, stores the kept
// observations column by column in the data variables with seven statistics
// after each column, keeps the observation counters, and prints the counts,
// listings and headers the print switches ask for.
// Calls: interp/datafile (characters and fields), lang/valnum (field values),
// interp/eval (transformations and tests), interp/textfiles (report output),
// lang/symbols (settings, symbol storage), base/fatal, base/checkpoint (a
// stop signal ends the run between records).
// State: the chain of data spaces HEAD_VARS with the current one CUR_VARS,
// and the column storage the reader owns (datareader.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "lang/datadesc.h"

namespace tav {

// First data space of the chain, and the current one (the last DATA
// statement run); none before the first.
extern DATA_VARS_TYPE* HEAD_VARS;
extern DATA_VARS_TYPE* CUR_VARS;

// Drops every data space, for a fuzz target that runs the same DATA
// statement input after input; the columns stay with their variables.
void FORGET_DATA_SPACES();

// Runs a DATA statement with its parsed description.
void READDATA(const DATA_VARS_TYPE* desc);

// Appends a fresh data space made from the description and makes it
// current; its counters start at 0 and the built-in counters show them.
DATA_VARS_TYPE* CREATE_NEW_DATA_SPACE(const DATA_VARS_TYPE* desc);

// Reads the data file into the current data space, records of lines_per_obs
// lines each.
void DOREADDATA(int32_t lines_per_obs);
// Creates to_make observations in the current data space without a file.
void DOCREATEDATA(int32_t to_make);

// Applies transformations and tests to one row whose variables already
// point at its elements; true keeps it.
bool KEEP_OBS(double* row, const std::vector<FUNC_PTR>& xform,
              const std::vector<KEEP_TYPE*>& keep, int32_t line, int32_t numbvars);

// The kept observations while they are read: one growing column per
// variable, already in the storage the variable's column keeps, so the data
// are never held twice (no row-major copy beside the columns).
struct COLUMN_STORE {
  std::vector<double*> COL;  // malloc'd, room for CAPACITY values and the statistics
  size_t ROWS = 0;
  size_t CAPACITY = 0;

  explicit COLUMN_STORE(size_t ncols) : COL(ncols, nullptr) {}
  ~COLUMN_STORE();
  COLUMN_STORE(const COLUMN_STORE&) = delete;
  COLUMN_STORE& operator=(const COLUMN_STORE&) = delete;
  // Appends one observation (one value per column); out of memory is a
  // fatal data error.
  void ADD(const double* row);
};

// Hands the nrows kept observations of the ncols columns of store over to
// the variables (store keeps nothing) and computes their statistics.
void CONVERTDATA(DATA_VARS_TYPE* data, COLUMN_STORE& store, int32_t nrows, int32_t ncols);

// Computes the seven statistics of a column of nrows observations into the
// seven elements after them (all 0 without observations).
void COLUMN_STATISTICS(double* column, int32_t nrows);

// Observations counting frequencies: the rounded sum of the frequency
// variable, or N_OBS without one; also stored in the data space.
int32_t COUNTTOTALOBS(DATA_VARS_TYPE* data);

// While set, a data variable yields the value its symbol points at rather
// than observation DATA_IDX (the row being read).
void SQUASHDATA();
void UNSQUASHDATA();

// The listings of the current data space on the report output: the
// observations and statistics (PRINT_OBS, PRINT_DATA_STATS), and the header
// lines (PRINT_BASIC, PRINT_FIELDS).
void DO_PRINT_OBS(int32_t nvars, int32_t nobs);
void PRINT_STUFF();

}  // namespace tav
