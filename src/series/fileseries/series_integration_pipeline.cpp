#include "series/fileseries/series_integration_pipeline.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_lut.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/format_calls.h"
#include "fileio/commands/output_command.h"
#include "series/fileseries/series_integration_steps.h"
#include "series/fileseries/series_run.h"

namespace talvo {

namespace {

// One member on its way through the pipeline, with records of its own.
struct member_job {
  int32_t member = 0;
  std::string name;
  // Left by the calling thread: the status after the name, the input and
  // the corrections, and the messages they wrote.
  int32_t status = STATUS_GOOD;
  bool input_called = false;
  bool distort = false;
  bool integrate = false;
  std::vector<std::string> input_lines;
  EXPERIMENT_RECORD experiment;
  IMAGE_RECORD image;
  IMAGE_RECORD corrected;
  // Left by the work.
  int32_t distortion_status = STATUS_GOOD;
  int32_t integration_status = STATUS_GOOD;
  std::vector<std::string> distortion_lines;
  std::vector<std::string> integration_lines;
  IMAGE_RECORD scan;
  std::vector<float> weights;
  bool prepared = false;
  std::vector<std::string> scan_lines;
  // Set under the pool's lock when the work is over.
  bool done = true;
};

// The work of one member away from the calling thread: its distortion
// corrected, its integration, and its scan file's text when the output
// format makes it ahead.
void work_on(const series_integration_setup& setup, text_preparer preparer, member_job& job) {
  // The workers integrate several members at once: each applies the table
  // on its own thread.
  const lut_apply_on_this_thread alone;
  message_capture capture;
  int32_t s = STATUS_GOOD;
  if (job.distort) {
    correct_series_distortion(setup, job.image, job.corrected, s);
    job.distortion_lines = capture.take();
    job.distortion_status = s;
  }
  if (job.integrate && s == STATUS_GOOD) {
    integrate_series_image(setup, series_integrated_record(setup, job.image, job.corrected), job.scan, job.weights,
                           s);
    job.integration_lines = capture.take();
    job.integration_status = s;
    job.prepared = s == STATUS_GOOD && preparer != nullptr && preparer(job.scan, job.scan_lines);
  }
}

// Worker threads that take jobs in the order they are handed over.
class job_pool {
 public:
  job_pool(int32_t workers, const series_integration_setup& setup, text_preparer preparer)
      : setup_(setup), preparer_(preparer) {
    for (int32_t w = 0; w < workers; ++w) threads_.emplace_back([this] { serve(); });
  }
  ~job_pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wanted_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  job_pool(const job_pool&) = delete;
  job_pool& operator=(const job_pool&) = delete;

  void hand_over(member_job& job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job.done = false;
      queue_.push_back(&job);
    }
    wanted_.notify_one();
  }
  void wait(member_job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&job] { return job.done; });
  }
  bool done(const member_job& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    return job.done;
  }

 private:
  void serve() {
    for (;;) {
      member_job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        job = queue_.front();
        queue_.pop_front();
      }
      work_on(setup_, preparer_, *job);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job->done = true;
      }
      finished_.notify_all();
    }
  }

  const series_integration_setup& setup_;
  const text_preparer preparer_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::condition_variable finished_;
  std::deque<member_job*> queue_;
  bool stopping_ = false;
};

class pipeline {
 public:
  pipeline(const series_pipeline_run& run, SeriesIntegrationDisplay& display, IMAGE_RECORD& image,
           EXPERIMENT_RECORD& image_experiment, IMAGE_RECORD& corrected, IMAGE_RECORD& scan, IMAGE_RECORD& scans,
           series_integration_progress& progress, SeriesIntegrationResult& result, int32_t& status)
      : run_(run),
        setup_(run.input.setup),
        display_(display),
        image_(image),
        image_experiment_(image_experiment),
        corrected_(corrected),
        scan_(scan),
        scans_(scans),
        progress_(progress),
        result_(result),
        status_(status),
        experiment_(image_experiment),
        table_known_(run.table_known),
        table_roi_(run.table_roi) {}

  // The records of each member in flight, made on threads of their own
  // (clearing the memory of large images takes longer than reading one);
  // false when they cannot all be had.
  bool allocate(int32_t slots) {
    jobs_ = std::vector<member_job>(static_cast<std::size_t>(slots));
    std::vector<int32_t> made(jobs_.size(), STATUS_GOOD);
    std::vector<std::thread> makers;
    for (std::size_t k = 0; k < jobs_.size(); ++k)
      makers.emplace_back([this, k, &made] { allocate_job(jobs_[k], made[k]); });
    for (std::thread& t : makers) t.join();
    if (std::all_of(made.begin(), made.end(), [](int32_t s) { return s == STATUS_GOOD; })) return true;
    jobs_.clear();
    return false;
  }

  void go(job_pool& pool) {
    pool_ = &pool;
    const int32_t slots = static_cast<int32_t>(jobs_.size());
    for (int32_t m = run_.first; m <= run_.last && !ended_; ++m) {
      member_job& job = jobs_[static_cast<std::size_t>((m - run_.first) % slots)];
      // The slot is free once the member it held is written out.
      while (!ended_ && std::find(pending_.begin(), pending_.end(), &job) != pending_.end()) write_first();
      if (ended_) break;
      take_in(job, m);
      const bool stop = job.status != STATUS_GOOD;
      if (job.integrate && (!table_known_ || !same_region(job.image.roi, table_roi_))) {
        // The table may be made anew: nothing else may be reading it.
        while (!pending_.empty() && !ended_) write_first();
        if (ended_) break;
        work_on(setup_, preparer(), job);
        table_known_ = job.distortion_status == STATUS_GOOD && job.integration_status == STATUS_GOOD;
        table_roi_ = job.image.roi;
        pending_.push_back(&job);
      } else {
        if (job.distort || job.integrate) pool.hand_over(job);
        pending_.push_back(&job);
      }
      while (!pending_.empty() && !ended_ && pool.done(*pending_.front())) write_first();
      if (stop) break;
    }
    while (!pending_.empty() && !ended_) write_first();
    // Members read ahead of an end are dropped, once no worker holds them.
    for (member_job* job : pending_) pool.wait(*job);
    pending_.clear();
  }

  text_preparer preparer() const {
    return run_.input.save_scans ? FIO_GUI_OUT_PREPARER(run_.input.format) : nullptr;
  }

 private:
  void allocate_job(member_job& job, int32_t& s) const {
    const int32_t bins = setup_.bins;
    IO_IMAGE_ALLOCATE(image_.dim.x, image_.dim.y, image_.variances_exist, job.image, s);
    IO_IMAGE_ALLOCATE(bins, 1, false, job.scan, s);
    if (s == STATUS_GOOD) {
      job.scan.size = DIM_RECORD{bins, 1};
      IO_IMAGE_ROIFULL(job.scan, s);
    }
    if (s != STATUS_GOOD) return;
    try {
      job.weights.assign(static_cast<std::size_t>(bins > 0 ? bins : 1), 0.0f);
    } catch (const std::bad_alloc&) {
      s = TVO_BASE + 1002;
    }
  }

  static bool same_region(const REGION_RECORD& a, const REGION_RECORD& b) {
    return a.x_start == b.x_start && a.y_start == b.y_start && a.x_end == b.x_end && a.y_end == b.y_end;
  }

  // The member's name, input and corrections, on the calling thread in
  // member order as the member-by-member run does them; its messages are
  // held until it is written out.
  void take_in(member_job& job, int32_t m) {
    job.member = m;
    job.status = STATUS_GOOD;
    job.distort = job.integrate = job.prepared = false;
    job.distortion_status = job.integration_status = STATUS_GOOD;
    job.distortion_lines.clear();
    job.integration_lines.clear();
    message_capture capture;
    job.name = series_member_name(run_.input.series, m - 1, job.status);
    job.input_called = job.status == STATUS_GOOD;
    // Each input starts from the experiment as the one before left it.
    job.experiment = experiment_;
    if (series_member_prepared(run_.input, run_.frame, job.name, job.image, job.experiment, progress_, job.status))
      job.distort = setup_.spline != nullptr && job.status == STATUS_GOOD;
    job.integrate = job.status == STATUS_GOOD && job.image.defined;
    job.input_lines = capture.take();
    experiment_ = job.experiment;
  }

  // The first member in flight, once its work is over, written out as the
  // member-by-member run writes it.
  void write_first() {
    member_job& job = *pending_.front();
    pool_->wait(job);
    pending_.pop_front();
    ended_ = !write_out(job);
  }

  bool write_out(member_job& job) {
    const int32_t bins = setup_.bins;
    ++result_.handled;
    result_.last_member = job.name;
    write_messages(job.input_lines, status_);
    if (job.input_called) {
      std::swap(image_, job.image);
      image_experiment_ = job.experiment;
    }
    if (status_ == STATUS_GOOD) status_ = job.status;
    if (job.distort && status_ == STATUS_GOOD) {
      display_.working("CORRECTING SPATIAL DISTORTION", status_);
      IO_WRITE("INFO: Applying spatial distortion correction", status_);
      if (status_ == STATUS_GOOD) std::swap(corrected_, job.corrected);
      write_messages(job.distortion_lines, status_);
      if (status_ == STATUS_GOOD) status_ = job.distortion_status;
    }
    if (status_ != STATUS_GOOD) return false;
    if (!image_.defined) {
      series_member_missing(job.name, status_);
      zero_series_row(job.member, bins, scans_, status_);
      return true;
    }
    display_.working("INTEGRATING DATA", status_);
    IO_WRITE("INFO: Integrating data", status_);
    write_messages(job.integration_lines, status_);
    if (status_ == STATUS_GOOD) status_ = job.integration_status;
    if (status_ != STATUS_GOOD) return false;
    std::swap(scan_, job.scan);
    display_.scan(scan_, bins, job.name, status_);
    if (run_.input.save_scans)
      save_series_scan(run_.input, job.name, scan_, job.prepared ? &job.scan_lines : nullptr, status_);
    place_series_scan(scan_, job.member, bins, scans_, status_);
    return true;
  }

  const series_pipeline_run& run_;
  const series_integration_setup& setup_;
  SeriesIntegrationDisplay& display_;
  IMAGE_RECORD& image_;
  EXPERIMENT_RECORD& image_experiment_;
  IMAGE_RECORD& corrected_;
  IMAGE_RECORD& scan_;
  IMAGE_RECORD& scans_;
  series_integration_progress& progress_;
  SeriesIntegrationResult& result_;
  int32_t& status_;
  // The experiment as the last input left it.
  EXPERIMENT_RECORD experiment_;
  bool table_known_;
  REGION_RECORD table_roi_;
  std::vector<member_job> jobs_;
  // Members taken in and not yet written out, in member order.
  std::deque<member_job*> pending_;
  job_pool* pool_ = nullptr;
  bool ended_ = false;
};

// How many image records like this one a quarter of the memory holds.
int32_t members_memory_holds(const IMAGE_RECORD& image) {
  const uint64_t elements =
      static_cast<uint64_t>(std::max(image.dim.x, 1)) * static_cast<uint64_t>(std::max(image.dim.y, 1));
  const uint64_t per_member = elements * (sizeof(float) + 1 + (image.variances_exist ? sizeof(float) : 0));
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 2;
  const uint64_t quarter = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size) / 4;
  return static_cast<int32_t>(std::min<uint64_t>(quarter / per_member, 1024));
}

}  // namespace

int32_t series_pipeline_threads(const series_integration_setup& setup) {
  if (!setup.use_lut || setup.kr19 || setup.parallax) return 1;
  const int32_t threads = calibration_state().integration_threads;
  if (threads > 0) return threads;
  return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

bool integrate_members_pipelined(const series_pipeline_run& run, SeriesIntegrationDisplay& display,
                                 IMAGE_RECORD& image, EXPERIMENT_RECORD& image_experiment, IMAGE_RECORD& corrected,
                                 IMAGE_RECORD& scan, IMAGE_RECORD& scans, series_integration_progress& progress,
                                 SeriesIntegrationResult& result, int32_t& status) {
  // The calling thread reads and writes out; the others integrate, with one
  // member more in flight than there are workers, so that one is read while
  // they work.
  const int32_t members = run.last - run.first + 1;
  // Each member in flight holds an image record of its own: on a machine
  // with many processors their number is kept to what a quarter of the
  // memory holds.
  const int32_t slots = std::min({run.threads, members, members_memory_holds(image)});
  if (slots < 2) return false;
  const int32_t workers = slots - 1;
  pipeline p(run, display, image, image_experiment, corrected, scan, scans, progress, result, status);
  if (!p.allocate(slots)) return false;
  job_pool pool(workers, run.input.setup, p.preparer());
  p.go(pool);
  return true;
}

}  // namespace talvo
