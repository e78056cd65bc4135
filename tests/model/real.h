// An MPFR number that frees itself; the models' one wrapper of mpfr_t.
#pragma once

#include <gmp.h>
#include <mpfr.h>

namespace model::model {

class Real {
 public:
  explicit Real(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
  ~Real() { mpfr_clear(v_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

}  // namespace model::model
