#!/usr/bin/env python3
"""Writes the CIF files of experiment values into the folder named by the
first argument, in the imgCIF dictionary's categories: the source current,
an attenuator, the wavelength, the unit cell, the orientation matrix, the
goniometer and detector axes with their scan settings, and a detector
element whose array gives the pixel sizes."""

import sys
from pathlib import Path

COMMON = """
_diffrn.id DS1

_diffrn_source.diffrn_id DS1
_diffrn_source.current 98.5

_diffrn_attenuator.diffrn_id DS1
_diffrn_attenuator.code A1
_diffrn_attenuator.scale 0.25

_diffrn_radiation.diffrn_id DS1
_diffrn_radiation.wavelength_id WL1

_diffrn_radiation_wavelength.id WL1
_diffrn_radiation_wavelength.wavelength 1.0332
_diffrn_radiation_wavelength.wt 1.0

_cell.entry_id experiment
_cell.length_a 6.14
_cell.length_b 7.5
_cell.length_c 8.25
_cell.angle_alpha 90.0
_cell.angle_beta 95.5
_cell.angle_gamma 120.0

_diffrn_orient_matrix.id DS1
_diffrn_orient_matrix.UB[1][1] 0.11
_diffrn_orient_matrix.UB[1][2] 0.12
_diffrn_orient_matrix.UB[1][3] 0.13
_diffrn_orient_matrix.UB[2][1] 0.21
_diffrn_orient_matrix.UB[2][2] 0.22
_diffrn_orient_matrix.UB[2][3] 0.23
_diffrn_orient_matrix.UB[3][1] 0.31
_diffrn_orient_matrix.UB[3][2] 0.32
_diffrn_orient_matrix.UB[3][3] 0.33

_diffrn_detector.diffrn_id DS1
_diffrn_detector.id DET1
_diffrn_detector.type test

_diffrn_detector_element.id ELE1
_diffrn_detector_element.detector_id DET1

_diffrn_data_frame.id FRAME1
_diffrn_data_frame.detector_element_id ELE1
_diffrn_data_frame.array_id IMAGE1
_diffrn_data_frame.binary_id 1

_diffrn_measurement.diffrn_id DS1
_diffrn_measurement.id GONIOMETER
_diffrn_measurement.number_of_axes 3
_diffrn_measurement.method rotation

loop_
_diffrn_measurement_axis.measurement_id
_diffrn_measurement_axis.axis_id
GONIOMETER GONIOMETER_THETA
GONIOMETER GONIOMETER_CHI
GONIOMETER GONIOMETER_PHI

loop_
_diffrn_detector_axis.detector_id
_diffrn_detector_axis.axis_id
DET1 {two_theta_axis}
DET1 DETECTOR_Z

loop_
_axis.id
_axis.type
_axis.equipment
_axis.depends_on
_axis.vector[1]
_axis.vector[2]
_axis.vector[3]
_axis.offset[1]
_axis.offset[2]
_axis.offset[3]
GONIOMETER_THETA rotation goniometer . 1 0 0 0 0 0
GONIOMETER_CHI rotation goniometer GONIOMETER_THETA 0 0 1 0 0 0
GONIOMETER_PHI rotation goniometer GONIOMETER_CHI 1 0 0 0 0 0
SOURCE general source . 0 0 1 . . .
GRAVITY general gravity . 0 -1 0 . . .
DETECTOR_TWO_THETA_HORIZONTAL rotation detector . 1 0 0 0 0 0
DETECTOR_TWO_THETA_VERTICAL rotation detector . 0 1 0 0 0 0
DETECTOR_Z translation detector {two_theta_axis} 0 0 -1 0 0 0
ELEMENT_X translation detector DETECTOR_Z 1 0 0 -20.0 10.0 0
ELEMENT_Y translation detector ELEMENT_X 0 1 0 0 0 0

_diffrn_scan.id SCAN1
_diffrn_scan.frame_id_start FRAME1
_diffrn_scan.frame_id_end FRAME1
_diffrn_scan.frames 1

loop_
_diffrn_scan_axis.scan_id
_diffrn_scan_axis.axis_id
_diffrn_scan_axis.angle_start
_diffrn_scan_axis.angle_range
_diffrn_scan_axis.angle_increment
_diffrn_scan_axis.displacement_start
_diffrn_scan_axis.displacement_range
_diffrn_scan_axis.displacement_increment
{scan_rows}

loop_
_diffrn_scan_frame_axis.frame_id
_diffrn_scan_frame_axis.axis_id
_diffrn_scan_frame_axis.angle
_diffrn_scan_frame_axis.displacement
{frame_rows}

loop_
_array_structure_list.array_id
_array_structure_list.index
_array_structure_list.dimension
_array_structure_list.precedence
_array_structure_list.direction
_array_structure_list.axis_set_id
IMAGE1 1 100 1 increasing ELEMENT_X
IMAGE1 2 80 2 increasing ELEMENT_Y

loop_
_array_structure_list_axis.axis_set_id
_array_structure_list_axis.axis_id
_array_structure_list_axis.displacement
_array_structure_list_axis.displacement_increment
ELEMENT_X ELEMENT_X 0.05 0.1
ELEMENT_Y ELEMENT_Y 0.1 0.2

loop_
_array_element_size.array_id
_array_element_size.index
_array_element_size.size
IMAGE1 1 100e-6
IMAGE1 2 200e-6
"""


def experiment(two_theta_axis, angles):
    """angles: axis name -> (angle in degrees, displacement in mm)."""
    scan = '\n'.join('SCAN1 %s %g 0 0 %g 0 0' % (name, a, d) for name, (a, d) in angles.items())
    frame = '\n'.join('FRAME1 %s %g %g' % (name, a, d) for name, (a, d) in angles.items())
    return ('data_experiment\n' +
            COMMON.replace('{two_theta_axis}', two_theta_axis)
                  .replace('{scan_rows}', scan).replace('{frame_rows}', frame))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    full = {'GONIOMETER_THETA': (10.0, 0), 'GONIOMETER_CHI': (20.0, 0), 'GONIOMETER_PHI': (30.0, 0),
            'DETECTOR_TWO_THETA_HORIZONTAL': (15.0, 0), 'DETECTOR_Z': (0, 250.0)}
    (out / 'experiment_full.cif').write_text(experiment('DETECTOR_TWO_THETA_HORIZONTAL', full))
    # Both two-theta axes set, and only two of the three goniometer axes.
    partial = {'GONIOMETER_THETA': (10.0, 0), 'GONIOMETER_PHI': (30.0, 0),
               'DETECTOR_TWO_THETA_VERTICAL': (5.0, 0), 'DETECTOR_TWO_THETA_HORIZONTAL': (15.0, 0),
               'DETECTOR_Z': (0, 250.0)}
    text = experiment('DETECTOR_TWO_THETA_HORIZONTAL', partial)
    text = text.replace('GONIOMETER_CHI rotation goniometer GONIOMETER_THETA',
                        'GONIOMETER_KAPPA rotation goniometer GONIOMETER_THETA')
    (out / 'experiment_partial.cif').write_text(text)
    # Values that are not numbers the experiment can hold, where numbers
    # belong: a displacement, the wavelength, a cell length, a matrix element,
    # an axis angle, the current, the attenuation and a pixel size.
    text = experiment('DETECTOR_TWO_THETA_HORIZONTAL', dict(full, DETECTOR_Z=(0, float('nan'))))
    for old, new in (('wavelength 1.0332', 'wavelength nan'), ('length_a 6.14', 'length_a inf'),
                     ('UB[2][2] 0.22', 'UB[2][2] nan'), ('FRAME1 GONIOMETER_CHI 20 0', 'FRAME1 GONIOMETER_CHI -inf 0'),
                     ('SCAN1 GONIOMETER_CHI 20 ', 'SCAN1 GONIOMETER_CHI -inf '),
                     ('current 98.5', 'current 1e300'), ('scale 0.25', 'scale nan'), ('IMAGE1 1 100e-6', 'IMAGE1 1 inf')):
        assert old in text, old
        text = text.replace(old, new)
    (out / 'experiment_not_numbers.cif').write_text(text)
    # The detector's chain runs through a rotation axis of no length that the
    # file does not list for its detector: "0 0 0", or components that are
    # no numbers (taken as zero).
    for name, vector in (('experiment_zero_axis.cif', '0 0 0'), ('experiment_dotted_axis.cif', '. . .')):
        text = experiment('DETECTOR_TWO_THETA_HORIZONTAL', full)
        for old_text, new_text in (
                ('DETECTOR_TWO_THETA_HORIZONTAL rotation detector . 1 0 0',
                 'DETECTOR_TWO_THETA_HORIZONTAL rotation detector . ' + vector),
                ('DET1 DETECTOR_TWO_THETA_HORIZONTAL', 'DET2 DETECTOR_TWO_THETA_HORIZONTAL')):
            assert old_text in text, old_text
            text = text.replace(old_text, new_text)
        (out / name).write_text(text)


if __name__ == '__main__':
    main()
